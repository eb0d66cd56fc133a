#pragma once

#include "level_objects/WiredPhysicsEvents.h"
#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Relays the physics notices of its object's colliders to authored events, optionally only
/// those whose other side bears the tag "Player". It keeps no state: each notice is relayed as
/// it comes, and enter and leave are not paired.
class ColliderController : public Component {
public:
    bool checkIsPlayer = false; ///< relay only notices whose other object is tagged "Player"
    WiredColliderEvent _OnVolumeEnter; ///< a collider entered this object's trigger volume
    WiredColliderEvent _OnVolumeExit; ///< a collider left it
    WiredContactEvent _OnContactEnter; ///< a contact with this object's collider began
    WiredContactEvent _OnContactExit; ///< that contact ended

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnContact(const ContactInfo& contact) override;
    void OnContactEnd(const ContactInfo& contact) override;

    static void Describe(TypeBuilder<ColliderController>& t);

private:
    bool Passes(const SceneObject& other) const;
};

} // namespace rk
