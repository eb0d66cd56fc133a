#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace rk {

class Scene;
class SceneObject;

namespace ui {
class Button;
class Text;
} // namespace ui

/// What a house advertisement shows.
struct AdsCardLook {
    std::string headline; ///< the line under the picture
    Rgba ballColor{1, 1, 1, 1}; ///< the colour of the ball look advertised
    float seconds = 5; ///< the countdown's length
    /// Seconds after which the skip control appears; at or beyond `seconds` it never does.
    float skipAfter = 5;
};

/// The full-screen card of a house advertisement, built with the interface toolkit on a canvas
/// above every other one of `scene`: a dark backdrop that catches every pointer (so nothing
/// of the game under it can be pressed), a ball look, a headline, the countdown and a skip
/// control that appears once `skipAfter` seconds have passed. Clicking anywhere on the card
/// but the skip control is a click on the advertisement. The card only draws and reports;
/// the service decides what a click, a skip or the end means.
class AdsCard {
public:
    /// Sort order of the card's canvas: above anything the game's content authors.
    static constexpr int kSortOrder = 30000;

    /// Builds the card in `scene`, shown at once with the whole countdown left.
    AdsCard(Scene& scene, const AdsCardLook& look, std::function<void()> onClick, std::function<void()> onSkip);
    /// Removes the card's objects (at the end of the frame), unless its scene already went.
    ~AdsCard();
    AdsCard(const AdsCard&) = delete;
    AdsCard& operator=(const AdsCard&) = delete;

    /// Moves the countdown on to `elapsed` seconds of real time since the card appeared.
    void SetElapsed(float elapsed);
    /// Seconds left, rounded up, as the countdown shows them.
    int SecondsLeft() const { return secondsLeft_; }
    /// True once the skip control is shown.
    bool CanSkip() const;

    /// The card's root object (its canvas), or nullptr once its scene has gone.
    SceneObject* Root() const { return root_.Get(); }
    /// The countdown's text, the skip control and the card's clickable backdrop (tests press them).
    ui::Text* Countdown() const { return countdown_.Get(); }
    ui::Button* Skip() const { return skip_.Get(); }
    ui::Button* Backdrop() const { return backdrop_.Get(); }

private:
    AdsCardLook look_;
    int secondsLeft_ = -1;
    Ref<SceneObject> root_;
    Ref<ui::Text> countdown_;
    Ref<ui::Button> skip_;
    Ref<ui::Button> backdrop_;
    Subscription clickSubscription_;
    Subscription skipSubscription_;
};

} // namespace rk
