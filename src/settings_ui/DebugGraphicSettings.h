#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/render/ImageEffects.h"
#include "settings_ui/ShaderSelecter.h"

#include <vector>

namespace rk {

/// A debug overlay row of graphics switches: the image effects active at creation on and off,
/// the fast mobile effect's bloom off, a particle set on and off, and the mobile shaders
/// (saved, as the shader toggle would).
class DebugGraphicSettings : public Component {
public:
    Ref<SceneObject> particels; ///< authored: the particle set switched by the panel
    Ref<Component> fastPostProcessing; ///< authored: a component on the fast mobile effect's object

    void OnCreate() override; // collects the image effects and finds the shader selecter
    void OnDebugOverlay() override; // draws the row and acts on its buttons

    static void Describe(TypeBuilder<DebugGraphicSettings>& t);

private:
    std::vector<Ref<ImageEffect>> postEffects;
    Ref<ShaderSelecter> shaderSelecter;
    bool postProcessingState = true;
    bool particlesState = true;
};

} // namespace rk
