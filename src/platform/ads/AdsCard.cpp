/*
 * Builds an advertisement card from interface objects and removes it again when the card is
 * destroyed. The caller supplies the time through SetElapsed, which drives both the countdown and
 * the skip button; the card has no clock of its own. Presses leave through the two callbacks given
 * to the constructor. The parts used later are held as references and checked at each use, since
 * they belong to the scene and not to the card.
 */
#include "platform/ads/AdsCard.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <cmath>

namespace rk {

namespace {
constexpr Rgba kBackdrop{0.06f, 0.07f, 0.11f, 1};
constexpr Rgba kPanel{0.12f, 0.14f, 0.22f, 1};
constexpr Rgba kInk{1, 1, 1, 1};
constexpr Rgba kMuted{0.72f, 0.76f, 0.86f, 1};
constexpr Rgba kAccent{1.0f, 0.78f, 0.2f, 1};

ui::Text& Label(Scene& scene, const char* name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size, const std::string& text,
                float fontSize, Rgba color, ui::TextAlignment alignment) {
    ui::Text& t = ui::MakeText(scene, name, parent, anchor, position, size, text, fontSize, color);
    t.alignment = alignment;
    // Text takes no pointer input, so a press on a label still counts as a press on what lies
    // beneath it.
    t.raycastTarget = false;
    return t;
}
} // namespace

AdsCard::AdsCard(Scene& scene, const AdsCardLook& look, std::function<void()> onClick, std::function<void()> onSkip) : look_(look) {
    ui::Canvas& canvas = ui::MakeCanvas(scene, "AdvertisementCard", {1920, 1080}, kSortOrder);
    SceneObject* root = &canvas.Owner();
    root_ = Ref<SceneObject>(root);

    // The backdrop fills the screen and takes every pointer: a press anywhere on the card is
    // a click on the advertisement, and nothing of the game under it can be reached.
    ui::RectTransform& backdropRect = ui::MakeStretched(scene, "Backdrop", root);
    SceneObject* backdrop = &backdropRect.Owner();
    backdrop->AddComponent<ui::Image>().color = kBackdrop;
    ui::Button& backdropButton = backdrop->AddComponent<ui::Button>();
    backdrop_ = Ref<ui::Button>(&backdropButton);
    clickSubscription_ = backdropButton.SubscribeClick(std::move(onClick));

    ui::Image& panel =
        ui::MakeImage(scene, "Panel", backdrop, {0.5f, 0.5f}, {0, 0}, {1100, 760}, kPanel, ui::Sprite::Builtin("RoundedRect"));
    // Like the other decorations, the panel lets presses through to the backdrop's button;
    // otherwise the middle of the card would not react.
    panel.raycastTarget = false;
    SceneObject* p = &panel.Owner();
    Label(scene, "Tag", p, {0, 0}, {40, 30}, {600, 50}, "Advertisement", 32, kMuted, ui::TextAlignment::UpperLeft);
    // Shares the ball's anchor and is 80 units wider, which leaves a faint rim of the same colour
    // around it.
    ui::Image& glow = ui::MakeImage(scene, "Glow", p, {0.5f, 0.42f}, {0, 0}, {380, 380},
                                    {look.ballColor.r, look.ballColor.g, look.ballColor.b, 0.25f}, ui::Sprite::Builtin("Circle"));
    glow.raycastTarget = false;
    ui::Image& ball = ui::MakeImage(scene, "Ball", p, {0.5f, 0.42f}, {0, 0}, {300, 300},
                                    {look.ballColor.r, look.ballColor.g, look.ballColor.b, 1}, ui::Sprite::Builtin("Circle"));
    ball.raycastTarget = false;
    // A child of the ball, so its anchor is a fraction of the ball's rectangle and it stays in
    // place if the ball is moved.
    ui::Image& shine =
        ui::MakeImage(scene, "Shine", &ball.Owner(), {0.32f, 0.3f}, {0, 0}, {80, 80}, {1, 1, 1, 0.55f}, ui::Sprite::Builtin("Circle"));
    shine.raycastTarget = false;
    Label(scene, "Headline", p, {0.5f, 1}, {0, -60}, {1000, 110}, look.headline, 48, kInk, ui::TextAlignment::MiddleCenter);

    // The countdown sits in a ring at the top right of the screen, where players look for it.
    ui::Image& ring = ui::MakeImage(scene, "Timer", root, {1, 0}, {-60, 60}, {120, 120}, kAccent, ui::Sprite::Builtin("Ring"));
    ring.raycastTarget = false;
    countdown_ = Ref<ui::Text>(
        &Label(scene, "Countdown", &ring.Owner(), {0.5f, 0.5f}, {0, 0}, {120, 120}, "", 56, kInk, ui::TextAlignment::MiddleCenter));

    ui::Button& skip = ui::MakeButton(scene, "Skip", root, {1, 1}, {-60, -60}, {260, 96}, "Skip  >", 40, kAccent, kBackdrop);
    skip_ = Ref<ui::Button>(&skip);
    skipSubscription_ = skip.SubscribeClick(std::move(onSkip));
    skip.Owner().SetActive(false);

    // Comes last because it uses countdown_ and skip_. With a skipAfter of 0 and a longer running
    // time, the skip button appears at once.
    SetElapsed(0);
}

AdsCard::~AdsCard() {
    // The root may already have gone with its scene; the reference is then empty and there is
    // nothing to destroy.
    if (SceneObject* root = root_.Get()) root->GetScene()->Destroy(*root);
}

void AdsCard::SetElapsed(float elapsed) {
    // Rounds up, so 5 seconds show as 5 at the start and as 2 after 3.2 seconds. The small
    // subtraction keeps a rounding error such as 3.00001 from showing 4, and times past the end
    // give 0.
    const int left = std::max(0, static_cast<int>(std::ceil(look_.seconds - elapsed - 1e-4f)));
    // The text is rebuilt only when the whole number changes, not at every call.
    if (left != secondsLeft_) {
        secondsLeft_ = left;
        if (ui::Text* text = countdown_.Get()) text->text = std::to_string(left);
    }
    if (ui::Button* skip = skip_.Get()) {
        // A skipAfter equal to or above the length means no skipping: 5 of 15 seconds shows the
        // button from second 5, 15 of 15 never does.
        const bool show = look_.skipAfter < look_.seconds && elapsed >= look_.skipAfter;
        if (show != skip->Owner().ActiveSelf()) skip->Owner().SetActive(show);
    }
}

// Reads the button's own active flag, so the answer matches what the last SetElapsed put on the
// screen; a destroyed button gives false.
bool AdsCard::CanSkip() const {
    const ui::Button* skip = skip_.Get();
    return skip && skip->Owner().ActiveSelf();
}

} // namespace rk
