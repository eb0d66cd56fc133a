#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class AudioSource;
class Ball;
class Body;

/// The ball's rolling sound: every frame the volume of `move` follows the ball's speed while
/// the ball stands on ground, and drops to silence whenever it does not (a jump, a fall). It
/// only sets the volume: `move` is expected to loop its clip from the start of the scene.
class BallAudioController : public Component {
public:
    Ref<AudioSource> move; ///< authored: the looping rolling sound
    float multiplay = 0.1f; ///< volume per unit of speed (the source caps it at full volume)

    void OnCreate() override; // takes the ball's Body and Ball
    void OnFrame() override; // sets the rolling volume

    static void Describe(TypeBuilder<BallAudioController>& t);

private:
    Ref<Body> body;
    Ref<Ball> ball;
};

} // namespace rk
