#pragma once

namespace rk {

class TypeRegistry;

/// Registers the settings and interface classes other than the audio ones: the fading
/// widgets and the pause menu, the localisation, the settings panel and the graphics controls.
void RegisterSettingsUiTypes(TypeRegistry& registry);

} // namespace rk
