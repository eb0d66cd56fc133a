#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// A debug overlay column of one button per quality level, centred in a row as wide as the
/// screen; pressing one makes that level current with its expensive changes.
class QualityLevelChangerDebug : public Component {
public:
    void OnDebugOverlay() override; // draws the column

    static void Describe(TypeBuilder<QualityLevelChangerDebug>& t);
};

} // namespace rk
