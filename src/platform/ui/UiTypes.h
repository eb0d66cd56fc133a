#pragma once

namespace rk {

class TypeRegistry;

/// Registers the interface components content files may name: RectTransform, Canvas,
/// CanvasGroup, Text, Image, Button, Toggle, Slider, Dropdown, InputField, OnScreenJoystick,
/// PerformanceOverlay.
void RegisterUiTypes(TypeRegistry& registry);

namespace ui {
/// The same function, reachable beside the toolkit's classes.
using rk::RegisterUiTypes;
} // namespace ui

} // namespace rk
