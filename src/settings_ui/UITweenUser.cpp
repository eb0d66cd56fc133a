/*
 * Fades a whole panel with tweens, leaving no per-frame work here. The texts and images are
 * collected once at creation, and SetAlpha starts a fade for each and then handles the canvas.
 * OnCreate has to run before SetAlpha, or there is nothing to fade.
 */
#include "settings_ui/UITweenUser.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFade.h"

namespace rk {

namespace {
// Enters inactive objects as well, so content that is switched on later has been fading with the
// rest.
template <class T>
void CollectAll(const SceneObject& object, std::vector<Ref<T>>& out) {
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* c = dynamic_cast<T*>(&object.ComponentAt(i))) out.emplace_back(c);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectAll(object.Child(i), out);
}
} // namespace

void UITweenUser::Describe(TypeBuilder<UITweenUser>& t) {
    t.Field("startAlpha", &UITweenUser::startAlpha).Field("duration", &UITweenUser::duration).Method("SetAlpha", &UITweenUser::SetAlpha);
}

void UITweenUser::OnCreate() {
    CollectAll(Owner(), texts);
    CollectAll(Owner(), images);
}

void UITweenUser::OnStart() { SetAlpha(startAlpha); }

void UITweenUser::SetAlpha(float amount) {
    TweenManager& tweens = GetServices().Tweens();
    for (const Ref<ui::Text>& text : texts)
        if (text) ui::FadeAlpha(tweens, *text, amount, duration);
    for (const Ref<ui::Image>& image : images)
        if (image) ui::FadeAlpha(tweens, *image, amount, duration);
    // Compared with exactly 0, so a fade to 0.01 still keeps the canvas on.
    if (amount != 0) {
        if (auto* canvas = GetComponent<ui::Canvas>()) canvas->SetEnabled(true);
        return;
    }
    // Tied to this component: a destroyed panel takes its pending switch-off with it.
    tweens.NewSequence()
        .AppendInterval(duration)
        .AppendCallback([this] {
            // Runs only after the interval, so with a duration of 1 the canvas stays on for that
            // second and the fade out can be seen.
            if (auto* canvas = GetComponent<ui::Canvas>()) canvas->SetEnabled(false);
        })
        .SetTarget(*this);
}

} // namespace rk
