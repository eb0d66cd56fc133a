#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class Body;
struct ContactInfo;

/// A platform that holds still (its Body frozen on every axis, gravity off) until hard
/// impacts have worn it down, then drops as a free body `delay` seconds later. Impacts count
/// from one second after its first frame, when their speed exceeds minRelativeVelocity; their
/// speeds add up, and once the sum exceeds `health` the break starts.
class BrokenPlatform : public Component {
public:
    float delay = 1; ///< seconds between the decision to break and the fall
    float minRelativeVelocity = 1; ///< an impact must be faster than this to count
    float health = 5; ///< damage the platform survives

    void OnCreate() override; // holds its Body still
    void OnStart() override; // arms the platform after one second

    /// An impact, bound in scene data to a relay's contact event.
    void OnPlayerEnter(const ContactInfo& contact);
    /// Starts the break now, whatever the damage.
    void Breack();

    float TotalDamage() const { return totalDamage; }
    bool DamageEnabled() const { return damageEnabled; }

    static void Describe(TypeBuilder<BrokenPlatform>& t);

private:
    TimedRoutine Arm();
    TimedRoutine Break();

    Ref<Body> currentRigidbody;
    float totalDamage = 0;
    bool damageEnabled = false;
};

} // namespace rk
