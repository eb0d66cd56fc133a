#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// The shader toggle on an object that also carries the ShaderSelecter: every change of the
/// toggle is a shader choice, and before the first frame the toggle is set to the selecter's
/// choice (which, when it changes the toggle, applies that choice once more).
class ShaderSelecterToggle : public Component {
public:
    void OnCreate() override; // wires the toggle to the selecter
    void OnStart() override; // shows the selecter's choice

    static void Describe(TypeBuilder<ShaderSelecterToggle>& t);
};

} // namespace rk
