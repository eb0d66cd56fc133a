#pragma once

#include "level_objects/IPlatformState.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeBuilderFwd.h"

#include <vector>

namespace rk {

/// A platform state kept as a shared data asset: the platform it moves is handed to it with
/// Init, and isFinished tells the driver when to move on.
class PlatformState : public DataAsset, public IPlatformState {
public:
    bool isFinished = false; ///< set when the state has reached its end

    /// Takes what the state works on; does nothing by default.
    virtual void Init(const std::vector<Object*>& params) { (void)params; }
    void Enter() override {}

    /// The platform the state moves (none until Init gives one, or once it is destroyed).
    SceneObject* MovingPlatform() const { return movingPlatform.Get(); }

    static void Describe(TypeBuilder<PlatformState>& t);

protected:
    Ref<SceneObject> movingPlatform;
};

} // namespace rk
