// Makes the physics behaviours known to data files: "Rigidbody", "BoxCollider", "SphereCollider".
// Safe to call more than once.
#pragma once

namespace platform {

void RegisterPhysicsTypes();

}  // namespace platform
