/*
 * Sets abilities up on a button and the ball, and runs the timed ones. InitializeButton puts the
 * icon on and calls the derived set-up; for a button ability, a click then leads through Use,
 * EffectTimer, End and Cooldown, with enabled false from Use until the cooldown finishes. The
 * timers run as routines on the ball, not on the ability, so they carry a weak pointer to alive_
 * and check it after waiting, before they touch the ability again.
 */
#include "economy/Ability.h"

#include "ball/Ball.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/RenderCodecs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiCodecs.h"

#include <algorithm>

namespace rk {

void Ability::Describe(TypeBuilder<Ability>& t) { t.Field("icon", &Ability::icon); }

void Ability::InitializeButton(ui::Button& button, Ball& ball) {
    if (ui::Image* image = button.GetComponent<ui::Image>()) image->sprite = icon;
    InitializeInternal(button, ball);
}

template <class T>
void ButtonAbility::DescribeButton(TypeBuilder<T>& t) {
    t.template Base<Ability>()
        .Field("multiplay", &T::multiplay)
        .Field("time", &T::time)
        .Field("reloadTime", &T::reloadTime)
        .Field("active", &T::active)
        .Field("enabled", &T::enabled);
}

ButtonAbility::~ButtonAbility() { *alive_ = false; }

void ButtonAbility::InitializeInternal(ui::Button& button, Ball& ball) {
    button.Owner().SetActive(true);
    ball_ = Ref<Ball>(&ball);
    if (ui::Image* image = button.GetComponent<ui::Image>()) {
        image_ = Ref<ui::Image>(image);
        normal = image->color;
    }
    click_ = button.SubscribeClick([this] { Use(); });
}

void ButtonAbility::Use() {
    Ball* ball = ball_.Get();
    if (!enabled || !ball) return;
    if (ui::Image* image = image_.Get()) image->color = active;
    SetEffect(*ball, true);
    enabled = false;
    ball->StartRoutine(EffectTimer(*ball, alive_));
}

TimedRoutine ButtonAbility::EffectTimer(Ball& ball, std::weak_ptr<bool> alive) {
    co_await WaitSeconds(time);
    if (alive.lock()) End(ball);
}

void ButtonAbility::End(Ball& ball) {
    if (ui::Image* image = image_.Get()) image->color = normal;
    // The effect ends before the cooldown starts, so after a slow motion the time scale is back at
    // 1 when the cooldown begins to count game time.
    SetEffect(ball, false);
    ball.StartRoutine(Cooldown(ball, alive_));
}

TimedRoutine ButtonAbility::Cooldown(Ball& ball, std::weak_ptr<bool> alive) {
    float timer = 0;
    for (;;) {
        if (!alive.lock()) co_return;
        // Tested before the division below, so a reloadTime of 0 finishes at once and never
        // divides by zero.
        if (timer >= reloadTime) {
            enabled = true;
            co_return;
        }
        timer += ball.GetTime().DeltaTime();
        if (ui::Image* image = image_.Get()) image->fillAmount = std::min(timer / reloadTime, 1.0f);
        co_await NextFrame();
    }
}

void SpeedIncrease::Describe(TypeBuilder<SpeedIncrease>& t) { DescribeButton(t); }

// Undoes the boost by the inverse factor: times 1.5 on, then times 1 / 1.5 off, a product of 1.
// multiplay must not be 0.
void SpeedIncrease::SetEffect(Ball& ball, bool on) { ball.MultiplySpeed(on ? multiplay : 1 / multiplay); }

void TimeDepend::Describe(TypeBuilder<TimeDepend>& t) { DescribeButton(t); }

void TimeDepend::SetEffect(Ball& ball, bool on) { ball.GetServices().GetTime().SetTimeScale(on ? multiplay : 1); }

// At scale 0.05 the base class's wait of 10 game seconds would take 200 real ones.
TimedRoutine TimeDepend::EffectTimer(Ball& ball, std::weak_ptr<bool> alive) {
    // Game time crawls during the slow motion, so its length is counted in real time; a paused
    // game (scale 0) does not use it up.
    const Time& clock = ball.GetTime();
    float lived = 0;
    while (lived < time) {
        co_await NextFrame();
        if (!alive.lock()) co_return;
        if (clock.TimeScale() > 0) lived += clock.UnscaledDeltaTime();
    }
    End(ball);
}

void JumpIncrease::Describe(TypeBuilder<JumpIncrease>& t) { t.Base<Ability>().Field("multiplay", &JumpIncrease::multiplay); }

void JumpIncrease::InitializeInternal(ui::Button&, Ball& ball) { ball.MultiplyJump(multiplay); }

} // namespace rk
