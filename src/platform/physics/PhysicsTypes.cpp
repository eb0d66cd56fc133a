/*
 * Registers the body and collider components, the cylinder included, with a type registry. The
 * abstract Collider base is registered alongside the concrete kinds, so that a reference can name
 * a collider without saying which kind it is.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace rk {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Component<Body>();
    registry.Component<Collider>(); // abstract: referenced as "/X:Collider", never placed
    registry.Component<SphereCollider>();
    registry.Component<BoxCollider>();
    registry.Component<CapsuleCollider>();
    registry.Component<CylinderCollider>();
    registry.Component<MeshCollider>();
}

} // namespace rk
