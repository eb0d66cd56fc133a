/*
 * Simulates a particle emitter on a fixed pool whose first alive_ entries are the live ones.
 * OnCreate sizes the pool and seeds the random numbers, so it has to run before anything is
 * emitted. After that Simulate does the work of a frame: it ages and moves the live particles,
 * then emits from the rate and the bursts and advances the cycle. New particles from the rate, the
 * bursts and direct calls go through Emit, which enforces the limit, to Spawn, which fills in one
 * entry.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/RenderScene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace rk {

namespace {
constexpr float kGravity = 9.81f;

// FNV-1a over the bytes of the text, with the seed mixed into the starting value, so equal text
// and seed give an equal hash.
std::uint32_t HashText(const std::string& text, std::uint32_t seed) {
    std::uint32_t h = 2166136261u ^ seed;
    for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
    return h;
}
} // namespace

void ParticleSystem::OnCreate() {
    // A negative maxParticles gives an empty pool; cast directly to size_t it would become a huge
    // size.
    pool_.assign(static_cast<size_t>(std::max(0, maxParticles)), Particle{});
    alive_ = 0;
    // A scene without services falls back to seed 1, so its runs repeat as well.
    const std::uint32_t seed = GetScene().HasServices() ? GetServices().Seed() : 1u;
    random_.Seed(HashText(Owner().Path(), seed));
}

void ParticleSystem::OnEnable() {
    if (auto* rs = RenderScene::Of(GetScene())) rs->particles.Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (auto* rs = RenderScene::Of(GetScene())) rs->particles.Remove(this);
}

void ParticleSystem::OnLateFrame() { Simulate(GetTime().DeltaTime()); }

// Resets the cycle clock and the fraction of a particle carried over, but leaves live particles
// and the emitted total as they are.
void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cyclesDone_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Simulate goes on ageing the live particles after a stop; only its emission part is skipped.
    cyclesDone_ = true;
    if (clear) alive_ = 0;
}

void ParticleSystem::Emit(int count) {
    // The pool bounds the count as well as maxParticles, because Spawn indexes the pool without a
    // check of its own.
    const size_t limit = std::min(pool_.size(), static_cast<size_t>(std::max(0, maxParticles)));
    for (int i = 0; i < count && alive_ < limit; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Particle& p = pool_[alive_++];
    ++emittedTotal_;
    // Variation only lowers a value: a start speed of 2 with variation 0.25 and a draw of 0.5
    // gives 2 × (1 - 0.125) = 1.75. The order of the draws in Spawn is part of what makes a seeded
    // run repeat, so moving one changes the particles that follow.
    const auto vary = [this](float value) { return value * (1 - std::clamp(variation, 0.0f, 1.0f) * random_.Value()); };
    const Quat rotation = Owner().Rotation();
    Vec3 direction, offset;
    if (shape == ParticleShape::Sphere) {
        // A uniform direction: z uniform in -1..1 and an angle around it.
        const float z = random_.Range(-1.0f, 1.0f);
        const float phi = random_.Range(0.0f, glm::two_pi<float>());
        const float s = std::sqrt(std::max(0.0f, 1 - z * z));
        direction = {s * std::cos(phi), z, s * std::sin(phi)};
        // The cube root spreads the starts evenly through the ball's volume; a plain draw would
        // crowd them at the centre.
        offset = direction * (radius * std::cbrt(random_.Value()));
    } else {
        const float spread = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f)) * std::sqrt(random_.Value());
        const float phi = random_.Range(0.0f, glm::two_pi<float>());
        const Vec3 local(std::sin(spread) * std::cos(phi), std::cos(spread), std::sin(spread) * std::sin(phi));
        direction = rotation * local;
        // The square root spreads the starts evenly over the disc. They share phi with the
        // direction, so a particle starts on the side it flies towards.
        const float r = radius * std::sqrt(random_.Value());
        offset = rotation * Vec3(r * std::cos(phi), 0, r * std::sin(phi));
    }
    p.position = Owner().Position() + offset;
    p.velocity = direction * vary(startSpeed);
    p.age = 0;
    p.lifetime = std::max(0.001f, vary(startLifetime));
    p.size = vary(startSize);
    p.color = startColor;
}

void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : emission.bursts)
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            // The range includes `from` and excludes `to`, so a burst that falls exactly on the
            // border of two steps fires in the second one only.
            const float at = b.time + static_cast<float>(c) * b.interval;
            if (at >= from && at < to) Emit(b.count);
        }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what lives; the dead swap places with the last live particle.
    for (size_t i = 0; i < alive_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The particle moved into this slot has not been aged in this step, so `i` stays put
            // and the loop looks at the slot again.
            p = pool_[--alive_];
            continue;
        }
        p.velocity.y -= kGravity * gravityModifier * dt;
        // The floor at 0 keeps a long step from reversing the flight: drag 4 over 0.5 s would
        // otherwise multiply the velocity by -1.
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission comes after the movement loop, so a new particle is not aged or moved in the step
    // that makes it.
    if (playing_ && !cyclesDone_) {
        const float from = cycleTime_;
        const float cycle = std::max(duration, 0.001f);
        float to = from + dt;
        if (emission.enabled) {
            rateCarry_ += static_cast<double>(std::max(0.0f, emission.rateOverTime)) * dt;
            // A hair of slack, so 50 steps of 0.2 particles make 10, not 9.
            const double whole = std::floor(rateCarry_ + 1e-6);
            // The remainder waits for later steps: at a rate of 10 and steps of 0.25 s, the first
            // emits 2 and keeps 0.5, the second emits 3.
            rateCarry_ -= whole;
            Emit(static_cast<int>(whole));
            EmitBursts(from, std::min(to, cycle));
        }
        if (to >= cycle) {
            if (looping) {
                // A step across the border handles bursts in two parts: with a duration of 5,
                // going from 4.75 by 0.5 covers 4.75 to 5 above and 0 to 0.25 here.
                to -= cycle;
                if (emission.enabled) EmitBursts(0, to);
            } else {
                cyclesDone_ = true;
                to = cycle;
            }
        }
        cycleTime_ = to;
    }
    if (playing_ && cyclesDone_ && alive_ == 0) playing_ = false;
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
}

void ParticleEmission::Describe(TypeBuilder<ParticleEmission>& t) {
    t.Field("enabled", &ParticleEmission::enabled)
        .Field("rateOverTime", &ParticleEmission::rateOverTime)
        .Field("bursts", &ParticleEmission::bursts);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("variation", &ParticleSystem::variation)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("blend", &ParticleSystem::blend)
        .Field("emission", &ParticleSystem::emission);
}

} // namespace rk
