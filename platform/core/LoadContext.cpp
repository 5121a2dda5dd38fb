#include "platform/core/LoadContext.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace platform {

LoadContext::LoadContext(std::string file, LoadContext* outer)
    : file_(std::move(file)),
      outer_(outer),
      budget_(outer ? outer->budget_ : &ownBudget_),
      baseDepth_(outer ? outer->Depth() : 0) {}

LoadContext::~LoadContext() {
    if (outer_) return;
    size_t seen = largestLoad_.load(std::memory_order_relaxed);
    while (seen < ownBudget_.objects &&
           !largestLoad_.compare_exchange_weak(seen, ownBudget_.objects, std::memory_order_relaxed)) {
    }
}

std::string LoadContext::Chain() const {
    std::vector<const std::string*> files;
    for (const LoadContext* c = this; c; c = c->outer_)
        files.push_back(&c->file_);
    std::reverse(files.begin(), files.end());
    // A chain thousands of files long would bury the message: its two ends say where to look.
    constexpr size_t kEnds = 4;
    std::string chain;
    for (size_t i = 0; i < files.size(); ++i) {
        if (files.size() > 2 * kEnds && i == kEnds) {
            chain += " -> ... (" + std::to_string(files.size() - 2 * kEnds) + " more)";
            i = files.size() - kEnds - 1;
            continue;
        }
        chain += (i ? " -> " : "") + *files[i];
    }
    return chain;
}

bool LoadContext::FailLimit(std::string_view expected) {
    if (budget_->limitError.empty())
        budget_->limitError =
            file_ + ": " + Path() + ": expected " + std::string(expected) + " (in " + Chain() + ")";
    error_ = budget_->limitError;
    return false;
}

bool LoadContext::CheckDepth(int height, int maxDepth) {
    if (Depth() + height <= maxDepth) return true;
    return FailLimit("at most " + std::to_string(maxDepth) +
                     " levels of nested objects, counting those of the templates inside");
}

bool LoadContext::CountObjects(size_t count) {
    if (stopRequested_.load(std::memory_order_relaxed))
        return FailLimit("the load to finish (the run was stopped)");
    if (budget_->objects + count <= kMaxObjects) {
        budget_->objects += count;
        return true;
    }
    budget_->objects = kMaxObjects;
    return FailLimit("at most " + std::to_string(kMaxObjects) +
                     " objects made by one load, counting the copies of templates");
}

std::string LoadContext::Path() const {
    if (path_.empty()) return "/";
    std::string p;
    for (auto& part : path_)
        p += "/" + part;
    return p;
}

bool LoadContext::Fail(std::string_view expected) {
    if (!error_.empty()) return false;
    if (LimitReached()) {
        error_ = budget_->limitError;
    } else {
        error_ = file_ + ": " + Path() + ": expected " + std::string(expected);
        failedAt_ = Path();
    }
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
                found = slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
                if (found) break;
            }
        if (!found) {
            if (error_.empty()) {
                error_ = file_ + ": " + d.where + ": expected a path of an object in this file (\"" +
                         d.objectPath + "\" names none)";
                failedAt_ = d.where;
            }
            return false;
        }
        d.assign(found);
        if (Failed()) {
            if (!failedAt_.empty()) failedAt_ = d.where;
            return false;
        }
    }
    deferred_.clear();
    return true;
}

SceneObject* LoadContext::LoadTemplate(std::string_view resourcePath) {
    return Engine::Current().GetResources().LoadTemplate(resourcePath, this);
}

Resource* LoadContext::LoadResource(std::string_view resourcePath, std::string_view extension) {
    return Engine::Current().GetResources().LoadResource(resourcePath, extension);
}

}  // namespace platform
