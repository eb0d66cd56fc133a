#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// A coin lying in a level: its own collider is a trigger, and when the ball runs through it
/// (bound in scene data to the trigger relay's ball-entered event) it adds one coin to the
/// scene's wallet and removes its root object.
///
/// A coin pays once for good when its root carries a StaticObjectSaver listed in its list
/// (scene data binds the saver's DoneAction to the same relay): a coin whose saver reports
/// the action done is switched off at creation, so reloading or re-entering a level mints
/// nothing. Coins without a listed saver (robots' drops) pay every time they are placed.
class Coin : public Component {
public:
    Ref<SceneObject> parrent; ///< the coin's root, removed when the coin is taken

    void OnCreate() override; // makes this object's collider a trigger; switches off a coin already taken
    /// Takes the coin: one coin to the wallet, the root destroyed at the end of the frame.
    void OnPlayerEnter();

    static void Describe(TypeBuilder<Coin>& t);

private:
    bool taken_ = false;
};

/// Spins its object about its own vertical axis.
class CionAnimator : public Component {
public:
    float speed = 175; ///< degrees per second of game time

    void OnFrame() override;

    static void Describe(TypeBuilder<CionAnimator>& t);
};

} // namespace rk
