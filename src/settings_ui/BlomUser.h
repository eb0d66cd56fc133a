#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/render/MobilePostProcessing.h"

namespace rk {

/// The bloom toggle on its own object: every change of the toggle sets the bloom switch of
/// the fast mobile effect; before the first frame the authored state is applied. The
/// toggle's shown state is left as it is, and nothing is saved.
class BlomUser : public Component {
public:
    Ref<MobilePostProcessing> postProcessor; ///< authored: the effect whose bloom is switched
    bool useBloom = false; ///< authored: the bloom state applied before the first frame

    void OnCreate() override; // listens to the toggle
    void OnStart() override; // applies useBloom

    static void Describe(TypeBuilder<BlomUser>& t);

private:
    void SetBloom(bool active);
};

} // namespace rk
