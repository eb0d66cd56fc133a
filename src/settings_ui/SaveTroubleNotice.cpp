/*
 * Asks the save system for news on every frame and shows the matching message for a set time. Show
 * clears the opposite message, raises the new one and sets a deadline, and the end of OnFrame
 * hides the message once that has passed.
 */
#include "settings_ui/SaveTroubleNotice.h"

#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "save/SaveSystem.h"
#include "settings_ui/UIArrayAlphaController.h"

namespace rk {

void SaveTroubleNotice::Describe(TypeBuilder<SaveTroubleNotice>& t) {
    t.Field("troubleMessage", &SaveTroubleNotice::troubleMessage)
        .Field("savedMessage", &SaveTroubleNotice::savedMessage)
        .Field("troubleSeconds", &SaveTroubleNotice::troubleSeconds)
        .Min(0)
        .Field("savedSeconds", &SaveTroubleNotice::savedSeconds)
        .Min(0);
}

void SaveTroubleNotice::OnFrame() {
    switch (SaveSystem::Of(*this).TakeTroubleNews()) {
    case SaveTroubleNews::Started:
        Show(troubleMessage.Get(), savedMessage.Get(), troubleSeconds);
        break;
    case SaveTroubleNews::Ended:
        Show(savedMessage.Get(), troubleMessage.Get(), savedSeconds);
        break;
    case SaveTroubleNews::None:
        break;
    }
    // A message shown at 20 s for 2.5 s goes at the first frame at or after 22.5 s. Emptying
    // `shown` then keeps the hide from repeating every frame.
    if (UIArrayAlphaController* message = shown.Get(); message && GetServices().GetTime().RealTime() >= hideAt) {
        message->SetArrayAlpha(0);
        shown = {};
    }
}

void SaveTroubleNotice::Show(UIArrayAlphaController* message, UIArrayAlphaController* other, float seconds) {
    // `shown` tracks a single message, so one still up from the previous news must be hidden here
    // or it would stay.
    if (other) other->SetArrayAlpha(0);
    shown = Ref<UIArrayAlphaController>(message);
    // With no message `shown` is empty, so the old deadline has no effect.
    if (!message) return;
    message->SetArrayAlpha(1);
    hideAt = GetServices().GetTime().RealTime() + seconds;
}

} // namespace rk
