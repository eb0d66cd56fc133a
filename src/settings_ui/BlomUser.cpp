/*
 * Two paths lead to SetBloom: the listener added at creation passes on the toggle's value, and
 * OnStart passes the authored one. Without a toggle only the second remains, and without an effect
 * both do nothing.
 */
#include "settings_ui/BlomUser.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/Toggle.h"

namespace rk {

void BlomUser::Describe(TypeBuilder<BlomUser>& t) {
    t.Field("postProcessor", &BlomUser::postProcessor).Field("useBloom", &BlomUser::useBloom);
}

void BlomUser::OnCreate() {
    if (auto* toggle = GetComponent<ui::Toggle>()) toggle->onValueChanged.AddListener(this, &BlomUser::SetBloom);
}

void BlomUser::OnStart() { SetBloom(useBloom); }

void BlomUser::SetBloom(bool active) {
    if (postProcessor) postProcessor->SetBloom(active);
}

} // namespace rk
