/*
 * Keeps the lists of enabled cameras, lights, renderers and bends, and turns them into one scene
 * per frame. Add and Remove edit the lists; Collect copies them into scene_, orders the cameras
 * and takes the bend from ActiveBend. The lists hold plain pointers, so an object must be removed
 * before it is destroyed.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldBend.h"

namespace platform {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Shifts later entries down rather than swapping in the last one: MainCamera, ActiveBend and ties
// in camera depth all depend on enable order.
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void RenderSystem::Add(Camera* camera) {
    AddOnce(cameras_, camera);
}
void RenderSystem::Remove(Camera* camera) {
    RemoveKeepingOrder(cameras_, camera);
}
void RenderSystem::Add(Light* light) {
    AddOnce(lights_, light);
}
void RenderSystem::Remove(Light* light) {
    RemoveKeepingOrder(lights_, light);
}
void RenderSystem::Add(WorldBend* bend) {
    AddOnce(bends_, bend);
}
void RenderSystem::Remove(WorldBend* bend) {
    RemoveKeepingOrder(bends_, bend);
}

// Renderers come and go by the hundred as the road recycles: each remembers its slot.
void RenderSystem::Add(MeshRenderer* renderer) {
    size_t i = renderer->systemIndex_;
    // The index may be left over from an earlier stay in the list, so it counts only if that slot
    // holds this renderer.
    if (i < renderers_.size() && renderers_[i] == renderer) return;
    renderer->systemIndex_ = renderers_.size();
    renderers_.push_back(renderer);
}

void RenderSystem::Remove(MeshRenderer* renderer) {
    size_t i = renderer->systemIndex_;
    if (i >= renderers_.size() || renderers_[i] != renderer) return;
    // The last renderer fills the gap, so removal takes constant time but changes the list's
    // order. Its index must follow, or its own Remove would miss it.
    renderers_[i] = renderers_.back();
    renderers_[i]->systemIndex_ = i;
    renderers_.pop_back();
}

Camera* RenderSystem::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->Object().CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

const RenderScene& RenderSystem::Collect() {
    scene_.cameras.assign(cameras_.begin(), cameras_.end());
    // Few cameras, and a stable sort might allocate: insertion sort keeps ties in enable order.
    auto& cams = scene_.cameras;
    // Depths 2, 0, 0 for cameras A, B, C come out as B, C, A.
    for (size_t i = 1; i < cams.size(); ++i)
        for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j)
            std::swap(cams[j], cams[j - 1]);
    scene_.lights.assign(lights_.begin(), lights_.end());
    scene_.items.resize(renderers_.size());
    for (size_t i = 0; i < renderers_.size(); ++i)
        scene_.items[i] = {renderers_[i], renderers_[i]->Object().LocalToWorld()};
    scene_.ambient = ambient;
    WorldBend* bend = ActiveBend();
    scene_.bend = bend ? bend->Params() : BendParams{};
    return scene_;
}

}  // namespace platform
