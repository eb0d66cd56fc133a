#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TimedRoutine.h"

#include <memory>

namespace rk {

class Ball;
template <class T>
class TypeBuilder;
namespace ui {
class Button;
class Image;
class Sprite;
} // namespace ui

/// One ability the ball can carry: a settings record authored inside the level's
/// AbilityInitializer, set up once on the level's ability button and the ball.
class Ability {
public:
    const ui::Sprite* icon = nullptr; ///< authored: the picture put on the ability button

    Ability() = default;
    Ability(const Ability&) = delete;
    Ability& operator=(const Ability&) = delete;
    virtual ~Ability() = default;

    /// Puts `icon` on the button's image and sets the ability up on the button and the ball.
    void InitializeButton(ui::Button& button, Ball& ball);

    static void Describe(TypeBuilder<Ability>& t);

protected:
    virtual void InitializeInternal(ui::Button& button, Ball& ball) = 0;
};

/// An ability used by pressing the button: Ready (normal colour) → a click → Active (`active`
/// colour, effect on, for `time` seconds) → Cooling (normal colour, effect off, the button's
/// image filling up over `reloadTime` seconds of game time) → Ready one frame after the fill
/// is full. Clicks outside Ready do nothing.
class ButtonAbility : public Ability {
public:
    float multiplay = 1.5f; ///< the effect's factor
    float time = 10; ///< seconds the effect lasts
    float reloadTime = 10; ///< seconds of cooldown after the effect
    Rgba active{0, 0, 0, 0}; ///< authored: the button's colour while the effect runs
    Rgba normal{0, 0, 0, 0}; ///< the button's colour, taken at set-up
    bool enabled = true; ///< the ability can be used now

    ~ButtonAbility() override;

    template <class T>
    static void DescribeButton(TypeBuilder<T>& t);

protected:
    void InitializeInternal(ui::Button& button, Ball& ball) override;
    /// Switches the effect on or off.
    virtual void SetEffect(Ball& ball, bool on) = 0;
    /// Waits out the effect, on the ball's object.
    virtual TimedRoutine EffectTimer(Ball& ball, std::weak_ptr<bool> alive);
    /// The effect's end: normal colour, effect off, the cooldown starts on the ball.
    void End(Ball& ball);

private:
    void Use();
    TimedRoutine Cooldown(Ball& ball, std::weak_ptr<bool> alive);

    Ref<ui::Image> image_;
    Ref<Ball> ball_;
    Subscription click_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The speed boost (id 3): the ball's move power is `multiplay` times higher for `time`
/// seconds of game time.
class SpeedIncrease : public ButtonAbility {
public:
    static void Describe(TypeBuilder<SpeedIncrease>& t);

protected:
    void SetEffect(Ball& ball, bool on) override;
};

/// The slow motion (id 1): the game's time scale is `multiplay` (0.05: one twentieth of normal
/// speed) while it lasts. It lasts `time` seconds as the player lives them: real time, not
/// counting the time the game is paused (time scale 0). A component that writes the time
/// scale every frame (the pause menu) overrides the slow motion.
class TimeDepend : public ButtonAbility {
public:
    TimeDepend() { multiplay = 0.05f; }

    static void Describe(TypeBuilder<TimeDepend>& t);

protected:
    void SetEffect(Ball& ball, bool on) override;
    TimedRoutine EffectTimer(Ball& ball, std::weak_ptr<bool> alive) override;
};

/// The higher jump (id 2): the ball's jump power is `multiplay` times higher for the whole
/// level, from the set-up on; the button's object is not activated, only its picture set.
class JumpIncrease : public Ability {
public:
    float multiplay = 1.5f; ///< factor applied once to the jump power

    static void Describe(TypeBuilder<JumpIncrease>& t);

protected:
    void InitializeInternal(ui::Button& button, Ball& ball) override;
};

} // namespace rk
