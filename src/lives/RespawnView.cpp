/*
 * Turns each dead zone report into a lost heart and a screen flash. OnStart subscribes to the
 * zones, and OnDeath charges the heart, shows the bar and builds one tween sequence whose last
 * step hides the bar again. The image is also the sequence's target, which is how a later death
 * finds the running flash.
 */
#include "lives/RespawnView.h"

#include "level_flow/WinController.h"
#include "level_objects/DeadZone.h"
#include "lives/Heards.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFade.h"

namespace rk {

namespace {
// Seconds between the end of the fade out and hiding the hearts bar.
constexpr float kBarLinger = 0.25f;
} // namespace

void RespawnView::Describe(TypeBuilder<RespawnView>& t) {
    t.Field("duration", &RespawnView::duration)
        .Field("delay", &RespawnView::delay)
        .Field("alpha", &RespawnView::alpha)
        .Field("heards", &RespawnView::heards);
}

void RespawnView::OnCreate() {
    if (ui::Image* own = GetComponent<ui::Image>()) image_ = Ref<ui::Image>(own);
}

void RespawnView::OnStart() {
    for (DeadZone* zone : GetScene().FindAll<DeadZone>()) deadZones_.push_back(zone->OnPlayerEnter.Subscribe([this] { OnDeath(); }));
}

void RespawnView::OnDeath() {
    // Inactive controllers are searched too; with none in the scene the level counts as not won.
    const WinController* win = GetScene().Find<WinController>(FindInactive::Yes);
    Heards* bar = heards.Get();
    if ((win && win->IsCompleted()) || !bar) return;
    // Called before the bar is shown, so the bar appears with the lost heart already redrawn.
    bar->IncreaseCount();
    bar->Owner().SetActive(true);
    ui::Image* image = image_.Get();
    if (!image) return;
    TweenManager& tweens = GetServices().Tweens();
    // A death during a flash restarts it, so the earlier flash cannot hide the bar early.
    tweens.KillTarget(*image);
    // With the default values the bar is hidden 0.5 + 0.25 + 0.5 + 0.25 = 1.5 seconds after the
    // death.
    tweens.NewSequence()
        .Append(ui::FadeAlpha(tweens, *image, alpha, duration))
        .AppendInterval(delay)
        .Append(ui::FadeAlpha(tweens, *image, 0, duration))
        .AppendInterval(kBarLinger)
        .AppendCallback([ref = heards] {
            // The bar may be gone by the time this runs, so the callback holds a reference and
            // checks it then.
            if (Heards* h = ref.Get()) h->Owner().SetActive(false);
        })
        .SetTarget(*image);
}

} // namespace rk
