#include "platform/physics/Register.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {
namespace {

// The collider settings live on the base; data files see them on each shape.
template <class T, class M>
M T::*Inherited(M Collider::*member) {
    return static_cast<M T::*>(member);
}

template <class T>
TypeBuilder<T>& ColliderSettings(TypeBuilder<T>& type) {
    return type.Field("isTrigger", Inherited<T>(&Collider::isTrigger))
        .Field("center", Inherited<T>(&Collider::center));
}

}  // namespace

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
    auto box = TypeRegistry::Register<BoxCollider>("BoxCollider");
    ColliderSettings(box).Field("size", &BoxCollider::size);
    auto sphere = TypeRegistry::Register<SphereCollider>("SphereCollider");
    ColliderSettings(sphere).Field("radius", &SphereCollider::radius);
}

}  // namespace platform
