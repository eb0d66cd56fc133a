/*
 * Turns physics notices into a one-time damage reaction. Contacts and trigger entries are filtered
 * by a flag that a routine sets one second after the start; those that pass go to GetDamage, which
 * other code can also call directly, past that filter. GetDamage first latches the damaged state,
 * then starts the recolouring and raises the event, and last either explodes or rolls for a coin.
 * Without settings the colour and the event still happen, but nothing is spawned.
 */
#include "level_objects/BotController.h"

#include "level_objects/LevelDebugShapes.h"
#include "level_objects/RobotSettings.h"
#include "level_objects/WindZone.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderCodecs.h"

#include <algorithm>

namespace rk {

void BotController::OnCreate() { botMeshRenderer = Ref<MeshRenderer>(Owner().GetComponentInChildren<MeshRenderer>()); }

void BotController::OnStart() { StartRoutine(Arm()); }

TimedRoutine BotController::Arm() {
    co_await WaitSeconds{1.0f};
    damageEnterEnabled = true;
}

void BotController::OnContact(const ContactInfo& contact) {
    if (!damageEnterEnabled || !settings) return;
    const float speed = glm::length(contact.relativeVelocity);
    // The bound is inclusive: with a minimum of 3, a hit at exactly 3 does damage.
    if (speed >= settings->MinRealtiveVelosity()) GetDamage(speed);
}

void BotController::OnTriggerEnter(Collider& other) {
    if (!damageEnterEnabled || !settings) return;
    // Entering a volume gives no impact speed, so the threshold itself is passed as the amount.
    if (other.Owner().GetComponent<WindZone>()) GetDamage(settings->MinRealtiveVelosity());
}

void BotController::GetDamage(float damageEnter) {
    (void)damageEnter;
    if (isDamaged) return;
    // Latched before the event is raised, so a subscriber that calls GetDamage again returns at
    // the check above instead of running the reaction twice.
    isDamaged = true;
    StartRoutine(DriftColor());
    OnGetDamage.Raise();
    if (!settings) return;
    if (isExplosive) {
        Explode();
        return;
    }
    const float r = GetRandom().Value();
    // With a chance of 0.25, a roll of 0.1 drops the coin and a roll of 0.25 does not.
    if (settings->CoinsDropChanse() > r && settings->Coin()) GetScene().Instantiate(*settings->Coin(), Owner().Position(), IdentityQuat());
}

void BotController::Explode() {
    const Vec3 center = Owner().Position();
    if (settings->ExplosiveParticles()) GetScene().Instantiate(*settings->ExplosiveParticles(), center, IdentityQuat());
    const float radius = settings->ExplosiveRadius();
    hits_.clear();
    Physics::OverlapSphere(GetScene(), center, radius, hits_);
    for (Collider* collider : hits_) {
        // The force grows with the body's mass, so a setting of 10 becomes 20 for a mass of 2 and
        // heavy bodies are not pushed less hard for their weight.
        if (Body* body = collider->Owner().GetComponent<Body>())
            body->AddExplosionForce(settings->ExplosiveForce() * body->Mass(), center, radius, 0);
    }
    // The raw pointers must not outlast the blast, as their colliders may be destroyed; clearing
    // keeps the vector's capacity for reuse.
    hits_.clear();
}

// Runs without an end of its own and looks the renderer up anew on each pass, since it may
// disappear between frames.
TimedRoutine BotController::DriftColor() {
    co_await NextFrame{};
    for (;;) {
        if (MeshRenderer* renderer = botMeshRenderer.Get()) {
            // The frame time is the share of the remaining distance covered: at 0.02 s a channel
            // going from 0 to 1 reaches 0.02, then 0.0396, slowing as it nears the target. The
            // clamp stops a frame longer than a second from overshooting.
            const float t = std::clamp(GetTime().DeltaTime(), 0.0f, 1.0f);
            const Rgba target = settings ? settings->DamagedColor() : Rgba{1, 0, 0, 1};
            Material& material = renderer->GetMaterial();
            const Rgba c = material.color;
            material.color = {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t,
                              c.a + (target.a - c.a) * t};
        }
        co_await NextFrame{};
    }
}

void BotController::OnDebugOverlay() {
    LevelDebugShapes& shapes = LevelDebugShapes::Of(GetScene());
    if (!shapes.enabled) return;
    shapes.Cube(*this, Owner().Position(), 0.75f, isDamaged ? Rgba{1, 0, 0, 1} : Rgba{0, 1, 0, 1});
}

void BotController::Describe(TypeBuilder<BotController>& t) {
    t.Field("settings", &BotController::settings)
        .Field("isExplosive", &BotController::isExplosive)
        .Method("GetDamage", &BotController::GetDamage);
}

} // namespace rk
