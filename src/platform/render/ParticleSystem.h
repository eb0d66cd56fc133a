#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/render/RenderEnums.h"

#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

/// A burst: `count` particles at `time` seconds into each cycle of the system, repeated
/// `cycles` times `interval` seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.05f;

    static void Describe(TypeBuilder<ParticleBurst>& t);
};

/// How a particle system makes new particles while it plays. Game code may change it at any
/// time; particles already emitted live on whatever it says.
struct ParticleEmission {
    bool enabled = true; ///< off: no new particles, bursts included
    float rateOverTime = 10; ///< particles per second of game time
    std::vector<ParticleBurst> bursts;

    static void Describe(TypeBuilder<ParticleEmission>& t);
};

/// One live particle, in world space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Rgba color{1, 1, 1, 1};
};

/// Small camera-facing sprites emitted from its object. Play starts a cycle of `duration`
/// seconds (repeated when `looping`); while it plays and emission is enabled, particles are
/// made at `emission.rateOverTime` per second and in the bursts, with the start values below.
/// Each particle keeps its start colour, flies with its velocity under `gravityModifier` × 9.81
/// downward, and dies after its lifetime. Simulated after every frame's updates in game time,
/// headless runs included; particles live in world space, so a moving emitter leaves them
/// behind. Random start values come from the system's own random numbers, seeded from the
/// engine's seed and the object's path, so a run with the same seed repeats them exactly and
/// particles never change the game's own random sequence.
class ParticleSystem : public Component {
public:
    float duration = 5; ///< seconds of one cycle
    bool looping = true; ///< start a new cycle when one ends
    bool playOnAwake = true; ///< plays whenever it is enabled (activating its object again replays it)
    float startLifetime = 1.5f; ///< seconds a particle lives
    float startSpeed = 2; ///< world units per second, along the shape's direction
    float startSize = 0.2f; ///< world units across
    Rgba startColor{1, 1, 1, 1}; ///< colour of new particles (those alive keep theirs)
    float variation = 0.25f; ///< 0..1: lifetime, speed and size of each particle vary by up to this share
    float gravityModifier = 0; ///< multiple of 9.81 units/s² pulling down
    float drag = 0; ///< share of speed lost per second
    float endSize = 1; ///< size at death as a multiple of the start size
    bool fadeOut = true; ///< opacity falls to 0 over each particle's life
    int maxParticles = 500; ///< no more are made while this many live (raising it above its value at creation has no effect)
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.1f; ///< where particles start around the object
    float coneAngle = 25; ///< Cone: spread around the object's up axis, degrees
    BlendMode blend = BlendMode::Alpha;
    ParticleEmission emission;

    /// Starts playing (from the start of a cycle) unless it is playing already.
    void Play();
    /// Stops making particles; those alive live on, or vanish with `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear() { alive_ = 0; }
    /// Makes `count` particles now (playing or not), as many as `maxParticles` allows.
    void Emit(int count);
    /// Playing: started and not stopped, and either still within its cycles or with
    /// particles alive (a finished non-looping system stops playing when its last one dies).
    bool IsPlaying() const { return playing_; }
    /// Playing and still within its cycles (a non-looping system ends after one).
    bool IsEmitting() const { return playing_ && !cyclesDone_; }
    /// Seconds into the current cycle.
    float CycleTime() const { return cycleTime_; }

    size_t ParticleCount() const { return alive_; }
    const Particle& ParticleAt(size_t index) const { return pool_[index]; }
    /// Particles emitted since the system was made (bursts, rate and Emit).
    long long EmittedTotal() const { return emittedTotal_; }

    /// Advances the simulation by `dt` seconds (the engine calls it after every frame's
    /// updates with the frame's game time).
    void Simulate(float dt);

    void OnCreate() override; // reserves the particles, seeds the random numbers
    void OnEnable() override; // joins the scene's drawables; plays when playOnAwake
    void OnDisable() override; // leaves them
    void OnLateFrame() override; // Simulate with the frame's game time

    static void Describe(TypeBuilder<ParticleSystem>& t);

private:
    void EmitBursts(float from, float to);
    void Spawn();

    std::vector<Particle> pool_; ///< the first alive_ are live; capacity reserved at creation
    size_t alive_ = 0;
    Random random_;
    float cycleTime_ = 0;
    double rateCarry_ = 0;
    long long emittedTotal_ = 0;
    bool playing_ = false;
    bool cyclesDone_ = false;
};

} // namespace rk
