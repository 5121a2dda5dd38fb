#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/Engine.h"
#include "platform/core/Maths.h"

namespace platform {

ObjectRef::ObjectRef(const SceneObject* object) : id_(object ? object->Id() : HandleId{}) {}

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    id_ = HandleTable::Acquire(this);
    Moved();
    ++hierarchyVersion_;
}

SceneObject::~SceneObject() {
    HandleTable::Release(id_);
    ++hierarchyVersion_;
}

void SceneObject::Retire() {
    HandleTable::Release(id_);
    ++hierarchyVersion_;
    // In the order the destructor lets them go.
    behaviourView_.clear();
    behaviours_.clear();
    children_.clear();
}

// Expects lists emptied by Retire, since they are handed back as they are. Name and lists are
// moved out first because the destructor would free their buffers, and the engine reference is
// saved because the member ends with the old object.
void SceneObject::Revive(std::string_view name) {
    std::string keptName = std::move(name_);
    keptName.assign(name);
    std::vector<SceneObject*> keptChildren = std::move(children_);
    std::vector<std::unique_ptr<Behaviour>> keptBehaviours = std::move(behaviours_);
    std::vector<Behaviour*> keptView = std::move(behaviourView_);
    Engine& engine = *engine_;
    // Made again from scratch, so that every field starts as a new object's does.
    this->~SceneObject();
    new (this) SceneObject(engine, std::move(keptName));
    children_ = std::move(keptChildren);
    behaviours_ = std::move(keptBehaviours);
    behaviourView_ = std::move(keptView);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->template_ || o->destroyed_) return false;
    return true;
}

bool SceneObject::IsTemplate() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->template_) return true;
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Activity is compared before and after because the own flag may not decide it: switching on a
    // child of an inactive parent gives false both times, so the engine is not called.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    ++hierarchyVersion_;
    // The flag is still recorded here; only the engine's activation calls are skipped.
    if (destroyed_ || engine_->Building()) return;
    bool now = ActiveInHierarchy();
    if (now && !was) engine_->ActivateTree(*this);
    if (!now && was) engine_->DeactivateTree(*this);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

void SceneObject::KeepAcrossScenes() {
    // The mark sits on whatever root exists now. If that root is later put under another object,
    // KeptAcrossScenes reads the new root's flag instead.
    Root().keep_ = true;
}

bool SceneObject::KeptAcrossScenes() const {
    const SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->keep_;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldTransform) {
    // Refusing itself and its own descendants keeps the tree free of cycles, without which the
    // loops that climb parent_ would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    bool was = ActiveInHierarchy();
    // World values must be read before relinking, while they still come from the old parent.
    glm::vec3 pos = Position();
    glm::quat rot = Rotation();
    glm::vec3 scale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++hierarchyVersion_;
    if (keepWorldTransform) {
        SetPosition(pos);
        SetRotation(rot);
        // Scale is divided out per axis: a world scale of 6 under a parent scale of 2 becomes a
        // local 3. An axis where the parent has zero scale gets 0, avoiding a division by zero.
        glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1);
        localScale_ = glm::vec3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                                ps.z != 0 ? scale.z / ps.z : 0);
    }
    // Needed in both cases: localScale_ was written directly above, and with local values kept the
    // world placement still changes with the parent.
    Moved();
    engine_->OnParentChanged(*this, was);
}

size_t SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return size_t(std::find(c.begin(), c.end(), this) - c.begin());
}

void SceneObject::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    // Removal comes first, so the index counts among the remaining siblings. With A, B, C, moving
    // A to 1 gives B, A, C; an index past the end puts it last.
    std::erase(c, this);
    c.insert(c.begin() + long(std::min(index, c.size())), this);
    ++hierarchyVersion_;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* o = this;
    // For "arm/hand" the first pass finds "arm" and leaves "hand" for the second. The first live
    // match is taken without backtracking, so a later sibling of the same name is not searched. An
    // empty path returns this object.
    while (!path.empty() && o) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : o->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c;
                break;
            }
        o = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// Transform ----------------------------------------------------------------------------------------

namespace {
glm::mat3 Diagonal(glm::vec3 s) {
    glm::mat3 m(0);
    m[0][0] = s.x;
    m[1][1] = s.y;
    m[2][2] = s.z;
    return m;
}
// Objects that keep turning mostly turn by the same step: remember the last one.
glm::quat TurnOf(glm::vec3 axis, float degrees) {
    struct Last {
        glm::vec3 axis{0, 1, 0};
        float degrees = 0;
        glm::quat turn{1, 0, 0, 0};
    };
    thread_local Last last;
    if (degrees != last.degrees || axis != last.axis) {
        last.axis = axis;
        last.degrees = degrees;
        last.turn = AngleAxis(glm::radians(degrees), glm::normalize(axis));
    }
    return last.turn;
}
}  // namespace

glm::vec3 SceneObject::LocalEulerAngles() const {
    return ToEulerDegrees(localRotation_);
}
void SceneObject::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = FromEulerDegrees(degrees);
    Turned();
}
glm::vec3 SceneObject::EulerAngles() const {
    return ToEulerDegrees(Rotation());
}
void SceneObject::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEulerDegrees(degrees));
}

void SceneObject::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

void SceneObject::SetRotation(glm::quat world) {
    // Removes the parent's turn from the left: under a parent turned 30 degrees about y, a world
    // turn of 90 about y is stored as 60.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
    Turned();
}

void SceneObject::MarkPlacementStale() {
    worldDirty_ = placeDirty_ = true;
    if (watchers_) NotifyWatchers(false);
    for (SceneObject* c : children_)
        if (!c->placeDirty_) c->MarkPlacementStale();
}

void SceneObject::MarkRotationStale() {
    worldDirty_ = true;
    if (watchers_) NotifyWatchers(true);
    for (SceneObject* c : children_)
        if (!c->placeDirty_) c->MarkPlacementStale();
}

void SceneObject::NotifyWatchers(bool ownTurnOnly) const {
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_)
        w->TransformChanged(ownTurnOnly);
}

void SceneObject::Watch(TransformWatcher& watcher) {
    // The link lives in the watcher itself, so a second insertion would corrupt the list, and one
    // watcher can be in just one object's list at a time.
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_)
        if (w == &watcher) return;
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
}

void SceneObject::Unwatch(TransformWatcher& watcher) {
    for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
        if (*at == &watcher) {
            *at = watcher.nextWatcher_;
            watcher.nextWatcher_ = nullptr;
            return;
        }
}

void SceneObject::ComputeWorldPlacement() const {
    static const WorldPlacement kOrigin;
    const WorldPlacement& above = parent_ ? parent_->World() : kOrigin;
    const glm::quat q = localRotation_;
    world_.position = above.TransformPoint(localPosition_);
    world_.rotation = parent_ ? above.rotation * q : q;
    world_.rotated = above.rotated || q.x != 0 || q.y != 0 || q.z != 0;
    if (world_.rotated) {
        const glm::mat3 aboveLinear = above.rotated ? above.linear : Diagonal(above.scale);
        world_.linear = aboveLinear * glm::mat3_cast(q) * Diagonal(localScale_);
    }
    world_.scale = above.scale * localScale_;
    worldStamp_ = parent_ ? std::max(moved_, parent_->worldStamp_) : moved_;
    worldDirty_ = placeDirty_ = false;
}

uint64_t SceneObject::TransformStamp() const {
    if (!worldDirty_) return worldStamp_;
    // Climbs without recomputing any placement or clearing flags, so asking for the stamp does not
    // count as reading the placement.
    return parent_ ? std::max(moved_, parent_->TransformStamp()) : moved_;
}

uint64_t SceneObject::PlacementStamp() const {
    // Uses the parent's full stamp because a parent's turn does move this object; only its own
    // turns are left out.
    return parent_ ? std::max(placed_, parent_->TransformStamp()) : placed_;
}

glm::mat4 SceneObject::LocalToWorld() const {
    const WorldPlacement& w = World();
    glm::mat4 m(w.rotated ? w.linear : Diagonal(w.scale));
    m[3] = glm::vec4(w.position, 1);
    return m;
}

glm::vec3 SceneObject::InverseTransformPoint(glm::vec3 world) const {
    // Undoes the levels from the root down, each in reverse: offset, rotation, scale. With
    // position 10 and scale 2 on an axis and no turn, world 16 gives 3. A zero scale axis yields
    // 0.
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
            localScale_.z != 0 ? p.z / localScale_.z : 0};
}

void SceneObject::Translate(glm::vec3 delta, Space space) {
    // Self space applies rotation but not scale, so a delta of one is one world unit even on a
    // scaled object.
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void SceneObject::Rotate(glm::vec3 axis, float degrees, Space space) {
    const glm::quat turn = TurnOf(axis, degrees);
    if (space == Space::Self) {
        // A product of unit quaternions drifts from unit length only slowly: renormalise when it shows.
        glm::quat q = localRotation_ * turn;
        const float norm = glm::dot(q, q);
        if (std::abs(norm - 1) > 1e-5f) q = glm::normalize(q);
        localRotation_ = q;
        Turned();
    } else
        SetRotation(turn * Rotation());
}

void SceneObject::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat turn = TurnOf(axis, degrees);
    // Swings the offset from the point, then turns the object equally. About the origin, 90
    // degrees around y takes (1, 0, 0) to (0, 0, -1).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void SceneObject::LookAt(glm::vec3 target, glm::vec3 up) {
    glm::vec3 f = target - Position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up or down
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    // The columns are the images of x, y and z, matching Right(), Up() and Forward().
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// Behaviours ---------------------------------------------------------------------------------------

Behaviour* SceneObject::Attach(std::unique_ptr<Behaviour> b, const TypeInfo& type) {
    Behaviour* raw = b.get();
    raw->object_ = this;
    raw->type_ = &type;
    raw->id_ = HandleTable::Acquire(raw);
    behaviours_.push_back(std::move(b));
    behaviourView_.push_back(raw);
    // Object, type and handle are set and both lists filled before the engine hears of the
    // behaviour. On a destroyed object it is attached without that call.
    if (!destroyed_) engine_->BehaviourAttached(*raw);
    return raw;
}

Behaviour* SceneObject::AddBehaviourOf(const TypeInfo& type) {
    // Abstract types and those without a default constructor have no create function, so callers
    // must expect null.
    if (!type.create) return nullptr;
    return Attach(type.create(), type);
}

}  // namespace platform
