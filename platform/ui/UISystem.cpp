/*
 * Runs the UI's part of a frame. FrameBegin lays out before routing, so the pointer meets current
 * rectangles; BuildDrawList lays out again, because game code may have changed things since, and
 * joins the tree's drawing with the immediate-mode commands. Selectables are held as raw pointers
 * and must be removed before they are freed.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace platform {
namespace {

glm::vec2 ScreenSize() {
    return {float(Device::ScreenWidth()), float(Device::ScreenHeight())};
}

}  // namespace

UISystem& UISystem::Current() {
    return Engine::Current().System<UISystem>();
}

void UISystem::Layout() {
    tree_.Update(ScreenSize());
}

void UISystem::FrameBegin() {
    gui_.BeginFrame();
    Layout();
    router_.Route(tree_, gui_, dragThreshold);
}

void UISystem::Draw() {
    RefreshSelectables();
}

void UISystem::SceneUnloading() {
    router_.Reset();
}

const UIDrawList& UISystem::BuildDrawList() {
    Layout();
    RefreshSelectables();
    FillDrawList(tree_, drawList_);
    drawList_.gui = gui_.Commands();
    return drawList_;
}

void UISystem::RefreshSelectables() {
    // Refreshing runs no game code, but a toggle's check mark being switched may add or drop elements.
    for (size_t i = 0; i < selectables_.size(); ++i)
        selectables_[i]->Refresh();
}

void UISystem::AddSelectable(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end())
        selectables_.push_back(s);
    if (auto* t = dynamic_cast<Toggle*>(s))
        if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void UISystem::RemoveSelectable(Selectable* s) {
    std::erase(selectables_, s);
    // The object must still be a whole Toggle here: called from a base destructor, the cast would
    // fail and leave its pointer in toggles_.
    if (auto* t = dynamic_cast<Toggle*>(s)) std::erase(toggles_, t);
}

}  // namespace platform
