#pragma once

#include "platform/core/Event.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/PostEffectType.h"

namespace rk {

/// The shared post-effect choice of every scene. It lasts for the program's run and is not
/// saved: every start begins with the authored value.
class PostProcessingSettings : public DataAsset {
public:
    /// Raised after every SetPostEffect, also when the value did not change.
    Event<> OnSettingsUpdated;

    /// The current choice.
    rk::PostEffectType PostEffectType() const { return postEffectType; }
    /// Stores the choice, then announces it.
    void SetPostEffect(rk::PostEffectType postEffectType);

    static void Describe(TypeBuilder<PostProcessingSettings>& t);

private:
    rk::PostEffectType postEffectType = rk::PostEffectType::Mobile;
};

} // namespace rk
