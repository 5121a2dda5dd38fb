// A scene object: name, tag, active flag, a place in the hierarchy, a transform, and its behaviours.
// Coordinates: x sideways, y up, z forward; rotations are quaternions, Euler angles in degrees.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace platform {

class SceneObject;

// A weak handle to a scene object.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const SceneObject* object);
    SceneObject* Get() const { return static_cast<SceneObject*>(HandleTable::Resolve(id_)); }
    SceneObject* operator->() const { return Get(); }
    SceneObject& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    HandleId Id() const { return id_; }

  private:
    HandleId id_;
};

enum class Space { Self, World };

// Told when the world placement of an object it watches stops being current, so a cache of anything
// derived from it needs no look at the object until then. Once told, it hears nothing more until the
// placement has been read again (after a turn alone: until anything but a turn changes).
class TransformWatcher {
  public:
    // `ownTurnOnly`: nothing changed but the object's own rotation, which moves neither its world
    // position nor its scale.
    virtual void TransformChanged(bool ownTurnOnly) = 0;

  protected:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) {}  // a copy watches nothing yet
    TransformWatcher& operator=(const TransformWatcher&) { return *this; }
    ~TransformWatcher() = default;

  private:
    friend class SceneObject;
    TransformWatcher* nextWatcher_ = nullptr;
};

// Where an object is in the world: a linear map (rotation and scale) and an offset, composed down
// from the root. Without a turn anywhere above, `linear` is left alone and `scale` does its work.
struct WorldPlacement {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};  // lossy
    glm::mat3 linear{1};
    bool rotated = false;

    glm::vec3 TransformPoint(glm::vec3 local) const {
        return position + (rotated ? linear * local : scale * local);
    }
};

class SceneObject {
  public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    bool IsTemplate() const;
    HandleId Id() const { return id_; }
    Engine& GetEngine() const { return *engine_; }

    // Survives scene switches; applies to the object's root.
    void KeepAcrossScenes();
    bool KeptAcrossScenes() const;

    // Goes up whenever an object is made or freed, switches its own active flag, or moves in the
    // hierarchy, so a view of the tree can tell at a glance that it still holds.
    static uint64_t HierarchyVersion() { return hierarchyVersion_; }

    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    void SetParent(SceneObject* parent, bool keepWorldTransform = true);
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // A direct child by name, or a path of names separated by '/'; inactive children included.
    SceneObject* FindChild(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;
    std::string Path() const;

    // Transform.
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Moved();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        Turned();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Moved();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const { return World().position; }
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const { return World().rotation; }
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 LossyScale() const { return World().scale; }
    // Kept until this object or one above it changes, so reading it again costs nothing.
    const WorldPlacement& World() const {
        if (worldDirty_) ComputeWorldPlacement();
        return world_;
    }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::mat4 LocalToWorld() const;
    // Grows whenever this object or one above it moves, turns, scales or changes parent, so a cache
    // of anything derived from the world transform can tell at a glance that it is still good.
    uint64_t TransformStamp() const;
    // The same, except that the object's own turns leave it alone: its world position and scale do
    // not depend on them.
    uint64_t PlacementStamp() const;
    glm::vec3 TransformPoint(glm::vec3 local) const { return World().TransformPoint(local); }
    // A watcher must stop watching before it or the object goes.
    void Watch(TransformWatcher& watcher);
    void Unwatch(TransformWatcher& watcher);
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }

    void Translate(glm::vec3 delta, Space space = Space::Self);
    void Rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    void LookAt(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));

    // Behaviours.
    template <class T, class... A>
    T* AddBehaviour(A&&... args);
    template <class T>
    T* GetBehaviour() const;
    template <class T>
    T* GetBehaviourInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetBehaviourInParent() const;
    template <class T>
    std::vector<T*> GetBehaviours() const;
    template <class T>
    std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const;
    const std::vector<Behaviour*>& Behaviours() const { return behaviourView_; }
    Behaviour* AddBehaviourOf(const TypeInfo& type);  // by registered type, for data files

  private:
    friend class Engine;
    friend class Resources;
    explicit SceneObject(Engine& engine, std::string name);
    // For the engine's pool of freed objects. Retire does what the destructor does (its behaviours
    // go); Revive makes it as new under another name, keeping the memory of its lists and name.
    void Retire();
    void Revive(std::string_view name);
    Behaviour* Attach(std::unique_ptr<Behaviour> b, const TypeInfo& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    HandleId id_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::vector<Behaviour*> behaviourView_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool template_ = false;  // root of a template tree
    bool keep_ = false;
    size_t index_ = 0;     // in the engine's object list
    uint64_t moved_ = 0;   // the last change of any of its own transform
    uint64_t placed_ = 0;  // ... leaving out changes of its rotation alone
    mutable WorldPlacement world_;
    mutable uint64_t worldStamp_ = 0;
    mutable bool worldDirty_ = true;  // when set, every object below has placeDirty_ set
    mutable bool placeDirty_ = true;  // its world position or scale too; set on every object below
    TransformWatcher* watchers_ = nullptr;
    void Moved() {
        moved_ = placed_ = ++moveCounter_;
        if (!placeDirty_) MarkPlacementStale();
    }
    void Turned() {
        moved_ = ++moveCounter_;
        if (!worldDirty_) MarkRotationStale();
    }
    void MarkPlacementStale();
    void MarkRotationStale();
    void NotifyWatchers(bool ownTurnOnly) const;
    void ComputeWorldPlacement() const;
    static inline uint64_t moveCounter_ = 0;
    static inline uint64_t hierarchyVersion_ = 0;
};

}  // namespace platform

#include "platform/core/SceneObject.inl"
