#pragma once

namespace rk {

class TypeRegistry;

/// Makes the physics components available to content files: Body, SphereCollider, BoxCollider,
/// CapsuleCollider, MeshCollider.
void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace rk
