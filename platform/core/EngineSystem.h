// A part of the platform that the frame loop drives besides behaviours: the physics world, drawing,
// audio, the store's flush. Each hook runs at its place in the frame order.
#pragma once

namespace platform {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void FrameBegin() {}               // after input, before first-frame steps
    virtual void PhysicsStep(float /*dt*/) {}  // the world step, after behaviours' physics steps
    virtual void DeliverContacts() {}          // contact and trigger callbacks of that step
    virtual void Draw() {}                     // after the late-frame step
    virtual void FrameEnd() {}                 // after destruction and any scene switch
    virtual void SceneUnloading() {}           // before the objects of the old scene are destroyed
};

}  // namespace platform
