/*
 * Moves the object down each frame while its count of solid colliders is zero; the trigger
 * handlers keep that count.
 */
#include "level_objects/FakeGravityDealer.h"

#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"

namespace rk {

void FakeGravityDealer::OnTriggerEnter(Collider& other) {
    if (!other.IsTrigger()) ++enteredCount;
}

void FakeGravityDealer::OnTriggerExit(Collider& other) {
    // Must use the same filter as the enter handler, or the count would drift.
    if (!other.IsTrigger()) --enteredCount;
}

void FakeGravityDealer::OnFrame() {
    if (enteredCount > 0) return;
    SceneObject& self = Owner();
    // At gravity 0.1 and a frame of 0.02 s the object sinks 0.002 units.
    self.SetPosition(self.Position() - kUp * (gravity * GetTime().DeltaTime()));
}

void FakeGravityDealer::Describe(TypeBuilder<FakeGravityDealer>& t) { t.Field("gravity", &FakeGravityDealer::gravity); }

} // namespace rk
