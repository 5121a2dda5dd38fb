/*
 * Keeps the state of one file's read: the current position, the first error, and the object
 * references waiting for the tree. Readers push and pop path parts and queue references as they
 * go. Once the roots are added, ResolveDeferred looks up each queued path and runs its assignment.
 * Templates and resources are passed on to the current engine.
 */
#include "platform/core/LoadContext.h"

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace platform {

std::string LoadContext::Path() const {
    if (path_.empty()) return "/";
    std::string p;
    for (auto& part : path_)
        p += "/" + part;
    return p;
}

bool LoadContext::Fail(std::string_view expected) {
    // Only the first error is kept, so outer readers can fail again on the way out without hiding
    // the cause. The constant false lets a reader return this call directly.
    if (error_.empty()) error_ = file_ + ": " + Path() + ": expected " + std::string(expected);
    return false;
}

void LoadContext::DeferObject(std::string objectPath, std::function<void(SceneObject*)> assign) {
    // Path() is stored now, since the position will have moved on when the reference is resolved.
    deferred_.push_back({std::move(objectPath), Path(), std::move(assign)});
}

bool LoadContext::ResolveDeferred() {
    for (auto& d : deferred_) {
        std::string_view path = d.objectPath;
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        SceneObject* found = nullptr;
        for (SceneObject* r : roots_)
            if (r->Name() == rootName) {
                // For "Root/Child/Leaf" the root is "Root" and FindChild gets "Child/Leaf". Roots
                // may share a name, so a failed search goes on to the next one.
                found = slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
                if (found) break;
            }
        if (!found) {
            if (error_.empty())
                error_ = file_ + ": " + d.where + ": expected a path of an object in this file (\"" +
                         d.objectPath + "\" names none)";
            return false;
        }
        d.assign(found);
        // An assignment can reject the object by recording an error, so this is checked each time.
        // References assigned earlier keep their values.
        if (Failed()) return false;
    }
    deferred_.clear();
    return true;
}

SceneObject* LoadContext::LoadTemplate(std::string_view resourcePath) {
    return Engine::Current().GetResources().LoadTemplate(resourcePath);
}

Resource* LoadContext::LoadResource(std::string_view resourcePath, std::string_view extension) {
    return Engine::Current().GetResources().LoadResource(resourcePath, extension);
}

}  // namespace platform
