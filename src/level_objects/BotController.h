#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

#include <vector>

namespace rk {

class MeshRenderer;
class RobotSettings;

/// A robot for the ball to knock over. It is damaged once: by its first contact at least
/// MinRealtiveVelosity fast or by meeting a wind zone, both only from one second after its
/// first frame, or by a dead zone at any time. Damage starts its colour drifting toward
/// DamagedColor, raises OnGetDamage, and then either explodes (an effect, and an explosion
/// force on every body with a collider in ExplosiveRadius) or, with probability
/// CoinsDropChanse, drops a copy of Coin. Later damage does nothing.
class BotController : public Component {
public:
    RobotSettings* settings = nullptr; ///< shared tuning
    bool isExplosive = false; ///< explodes instead of dropping a coin

    /// Raised once, when the robot becomes damaged.
    Event<> OnGetDamage;

    void OnCreate() override; // finds the robot's mesh renderer
    void OnStart() override; // arms contact and wind damage after one second
    void OnContact(const ContactInfo& contact) override;
    void OnTriggerEnter(Collider& other) override;

    /// Damages the robot (the amount does not change the outcome); only the first call acts.
    void GetDamage(float damageEnter);

    bool IsDamaged() const { return isDamaged; }
    bool DamageEnterEnabled() const { return damageEnterEnabled; }

    void OnDebugOverlay() override; // a marker cube, green or red, when level shapes are shown

    static void Describe(TypeBuilder<BotController>& t);

private:
    TimedRoutine Arm();
    TimedRoutine DriftColor();
    void Explode();

    bool isDamaged = false;
    Ref<MeshRenderer> botMeshRenderer;
    bool damageEnterEnabled = false;
    std::vector<Collider*> hits_;
};

} // namespace rk
