/*
 * Puts bodies on and off a trigger plate and checks how a FloorButton switches, sounds, recolours
 * itself and its wire, and raises events. An entering body goes from the trigger through the
 * ColliderController to UpdateButton, which ignores it if the button is locked or the settings
 * refuse that body. ButtonRig loads the plate, logs the events and offers the moves; a press needs
 * an enter followed by a leave, because the relay is wired to the enter notice alone. The last
 * test chains two buttons by passing one's state to the other's lock.
 */
#include "level_objects/Button.h"
#include "level_objects/LevelObjectScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// A plate with its trigger relay, renderer, sound and one wire, as level data builds one.
std::string ButtonScene(const char* settings, bool enabledForClick) {
    // `settings` completes the asset name, and the flag is written as a bare JSON true or false.
    // The relay addresses the button on its own object by path, just as it would any other object.
    return std::string(
               R"([ { "name": "Wire", "components": [ { "type": "MeshRenderer", "mesh": "mesh:Cube", "material": "material:Green" } ] },
      { "name": "Plate", "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2] },
        { "type": "ColliderController", "_OnVolumeEnter": [ { "target": "/Plate:FloorButton", "call": "UpdateButton" } ] },
        { "type": "MeshRenderer", "mesh": "mesh:Cube", "material": "material:Green" },
        { "type": "AudioSource", "clip": "clip:ButtonPress" },
        { "type": "FloorButton", "settings": "asset:)") +
        settings + R"(", "wires": ["/Wire:MeshRenderer"], "enabledForClick": )" + (enabledForClick ? "true" : "false") + " } ] } ]";
}

// The listeners capture `this`, so a rig must stay where it was built and not be copied or moved.
struct ButtonRig {
    LevelObjectScene s;
    Button* button = nullptr;
    std::vector<std::string> events;
    ButtonRig(const char* settings, bool enabledForClick) {
        s.Load(ButtonScene(settings, enabledForClick));
        button = s.Object("/Plate").GetComponent<Button>();
        // The listeners are added before the first step, so an event raised during start-up would
        // be logged too and upset the exact lists below.
        button->onEnabled.AddListener([this] { events.push_back("enabled"); });
        button->onDisabled.AddListener([this] { events.push_back("disabled"); });
        button->onPlayerState.AddListener([this](bool on) { events.push_back(on ? "state:true" : "state:false"); });
        s.Step();
    }
    // Material names read back from a renderer end in " (Instance)", which is why the expected
    // looks carry it.
    std::string PlateLook() { return s.Object("/Plate").GetComponent<MeshRenderer>()->GetMaterial().Name(); }
    std::string WireLook() { return s.Object("/Wire").GetComponent<MeshRenderer>()->GetMaterial().Name(); }
    AudioSource& Sound() { return *s.Object("/Plate").GetComponent<AudioSource>(); }
    /// Puts `object` onto the plate.
    void Enter(SceneObject& object) {
        Body& body = *object.GetComponent<Body>();
        // With gravity off and no speed the body stays where it is put, here and after Leave, so
        // it cannot fall back through the plate between two presses.
        body.SetUseGravity(false);
        body.SetPosition({0, 0, 0});
        body.SetVelocity({0, 0, 0});
        s.Step(2);
    }
    /// Takes it off again, far enough for its leave notice to come.
    void Leave(SceneObject& object) {
        object.GetComponent<Body>()->SetPosition({0, 30, 0});
        s.Step(20);
    }
    void Press(SceneObject& object) {
        Enter(object);
        Leave(object);
    }
};

TEST(FloorButton, LookFollowsTheStateAndTheLock) {
    struct Case {
        bool enabledForClick;
        int presses;
        const char* look;
    };
    // An unlocked button flips with each press, so an even number of presses ends green. Both
    // renderers are authored green, so yellow without any press shows that the button sets the
    // look itself at the start.
    const Case cases[] = {{true, 0, "Green (Instance)"},
                          {true, 1, "Red (Instance)"},
                          {true, 2, "Green (Instance)"},
                          {false, 0, "Yellow (Instance)"},
                          {false, 1, "Yellow (Instance)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "unlocked=" << c.enabledForClick << " presses=" << c.presses);
        ButtonRig rig("Buttons", c.enabledForClick);
        SceneObject& ball = rig.s.PlayerBall({0, 30, 0});
        for (int i = 0; i < c.presses; ++i) rig.Press(ball);
        EXPECT_EQ(rig.PlateLook(), c.look);
        EXPECT_EQ(rig.WireLook(), c.look);
        EXPECT_EQ(rig.button->ButtonEnabled(), c.enabledForClick && c.presses % 2 == 1);
    }
}

TEST(FloorButton, PressesRaiseTheEventsInOrderAndPlayTheSoundEachTime) {
    ButtonRig rig("Buttons", true);
    SceneObject& ball = rig.s.PlayerBall({0, 30, 0});
    rig.Enter(ball);
    EXPECT_TRUE(rig.Sound().IsPlaying());
    rig.Leave(ball);
    // The first sound must have ended, or the check after the second press could be met by what is
    // left of it.
    rig.s.Advance(3);
    EXPECT_FALSE(rig.Sound().IsPlaying()) << "the press sound has ended";
    rig.Enter(ball);
    EXPECT_TRUE(rig.Sound().IsPlaying()) << "also when the press switches the button off";
    // The plain event comes before the one with the state, and leaving the plate adds nothing.
    EXPECT_EQ(rig.events, (std::vector<std::string>{"enabled", "state:true", "disabled", "state:false"}));
}

TEST(FloorButton, LockingKeepsTheStateAndUnlockingAllowsPresses) {
    ButtonRig rig("Buttons", true);
    SceneObject& ball = rig.s.PlayerBall({0, 30, 0});
    rig.Press(ball);
    rig.button->SetEnableForClick(false);
    EXPECT_TRUE(rig.button->ButtonEnabled());
    EXPECT_EQ(rig.PlateLook(), "Red (Instance)") << "a locked button that is on stays red";
    // Waits out the sound of the first press, so that silence after the next one means the press
    // was refused.
    rig.s.Advance(3);
    rig.Enter(ball);
    EXPECT_TRUE(rig.button->ButtonEnabled()) << "locked: the press is ignored";
    EXPECT_FALSE(rig.Sound().IsPlaying());
    rig.Leave(ball);
    rig.button->SetEnableForClick(true);
    rig.Press(ball);
    EXPECT_FALSE(rig.button->ButtonEnabled());
    EXPECT_EQ(rig.PlateLook(), "Green (Instance)");
    // The button is off by now, so locking turns it yellow, unlike the lock further up, which met
    // a button that was on.
    rig.button->SetEnableForClick(false);
    EXPECT_EQ(rig.PlateLook(), "Yellow (Instance)");
    // Two accepted presses with two events each make four; the refused press adds none.
    EXPECT_EQ(rig.events.size(), 4u) << "locking and unlocking raise nothing";
}

TEST(FloorButton, OnlyPlayerIgnoresACrateWhileEveryTakesIt) {
    for (const char* settings : {"PlayerButtons", "Buttons"}) {
        SCOPED_TRACE(settings);
        ButtonRig rig(settings, true);
        SceneObject& crate = rig.s.Crate("Crate", {0, 30, 0});
        rig.Press(crate);
        const bool every = std::string(settings) == "Buttons";
        EXPECT_EQ(rig.button->ButtonEnabled(), every);
        SceneObject& ball = rig.s.PlayerBall({5, 30, 0});
        rig.Press(ball);
        // With "Buttons" the crate has switched the button on, so the ball switches it off. With
        // "PlayerButtons" the crate was ignored and the ball switches it on. Hence the negation.
        EXPECT_EQ(rig.button->ButtonEnabled(), !every) << "the ball always presses";
    }
}

TEST(FloorButton, OneButtonUnlocksAnother) {
    LevelObjectScene s;
    s.Load(ButtonScene("Buttons", true));
    // The second Load adds to the scene already there. The gate's data leaves enabledForClick out,
    // and the yellow look below shows that it then starts locked.
    s.Load(R"([ { "name": "Gate", "components": [ { "type": "MeshRenderer", "mesh": "mesh:Cube" },
        { "type": "FloorButton", "settings": "asset:Buttons" } ] } ])");
    Button& plate = *s.Object("/Plate").GetComponent<Button>();
    Button& gate = *s.Object("/Gate").GetComponent<Button>();
    // The state goes straight in as the argument: switching the plate on unlocks the gate, and
    // switching it off would lock it again.
    plate.onPlayerState.AddListener(&gate, &Button::SetEnableForClick);
    s.Step();
    EXPECT_EQ(s.Object("/Gate").GetComponent<MeshRenderer>()->GetMaterial().Name(), "Yellow (Instance)");
    SceneObject& ball = s.PlayerBall({0, 0, 0});
    ball.GetComponent<Body>()->SetUseGravity(false);
    s.Step(2);
    // The gate is unlocked but not pressed, so its look is green and not red.
    EXPECT_TRUE(gate.enabledForClick);
    EXPECT_EQ(s.Object("/Gate").GetComponent<MeshRenderer>()->GetMaterial().Name(), "Green (Instance)");
}

} // namespace
} // namespace rk::test
