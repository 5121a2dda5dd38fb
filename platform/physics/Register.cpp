#include "platform/physics/Register.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void RegisterPhysicsTypes() {
    Rigidbody::Register();
    BoxCollider::Register();
    SphereCollider::Register();
}

}  // namespace platform
