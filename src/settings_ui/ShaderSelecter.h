#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// The shader choice, the one graphics choice kept across restarts ("UsePCShaders"): before
/// its first frame it applies the saved choice (mobile when none is saved), and every choice
/// is applied to the scene's active material objects and saved.
class ShaderSelecter : public Component {
public:
    /// The current choice: true for the desktop shaders.
    bool IsPC() const { return isPC; }
    /// Stores `isPC`, gives every active SelectabelMaterialObject the matching material and
    /// saves 1 or 0 under "UsePCShaders". Objects inactive at the time keep their material.
    void UpdateShaders(bool isPC);

    void OnStart() override; // applies the saved choice

    static void Describe(TypeBuilder<ShaderSelecter>& t);

private:
    bool isPC = false;
};

} // namespace rk
