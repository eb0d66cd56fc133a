/*
 * Exposes the finished flag that derived states inherit through Base<PlatformState>().
 */
#include "level_objects/PlatformState.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void PlatformState::Describe(TypeBuilder<PlatformState>& t) { t.Field("isFinished", &PlatformState::isFinished); }

} // namespace rk
