/*
 * Forwards trigger and contact notices to wired events after one shared filter. Each handler hands
 * on the argument it received, so listeners get the original collider or contact.
 */
#include "level_objects/ColliderController.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"

namespace rk {

// With checkIsPlayer off everything passes; the tag is compared only when it is on.
bool ColliderController::Passes(const SceneObject& other) const { return !checkIsPlayer || other.CompareTag("Player"); }

void ColliderController::OnTriggerEnter(Collider& other) {
    // The filter looks at the object that owns the collider, so the tag must be on that object.
    if (Passes(other.Owner())) _OnVolumeEnter.Invoke(other);
}

void ColliderController::OnTriggerExit(Collider& other) {
    if (Passes(other.Owner())) _OnVolumeExit.Invoke(other);
}

void ColliderController::OnContact(const ContactInfo& contact) {
    // A contact may come without another object; it is dropped even when the filter is off, as
    // there is nothing to test.
    if (contact.otherObject && Passes(*contact.otherObject)) _OnContactEnter.Invoke(contact);
}

void ColliderController::OnContactEnd(const ContactInfo& contact) {
    if (contact.otherObject && Passes(*contact.otherObject)) _OnContactExit.Invoke(contact);
}

void ColliderController::Describe(TypeBuilder<ColliderController>& t) {
    t.Field("checkIsPlayer", &ColliderController::checkIsPlayer)
        .Field("_OnVolumeEnter", &ColliderController::_OnVolumeEnter)
        .Field("_OnVolumeExit", &ColliderController::_OnVolumeExit)
        .Field("_OnContactEnter", &ColliderController::_OnContactEnter)
        .Field("_OnContactExit", &ColliderController::_OnContactExit);
}

} // namespace rk
