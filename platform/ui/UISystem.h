// The UI of one engine: its canvases, laid out at the start of a frame (after input) when anything
// their layout reads changed, and then handed the pointer; the buttons' tints, brought up to date
// before drawing; the immediate-mode commands of the frame; and, when the front end asks, the frame's draw
// list. Made on first use by `engine.System<UISystem>()`; game code usually reaches it through EventSystem.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Gui.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UITree.h"

namespace platform {

class Engine;
class Selectable;
class Toggle;

class UISystem : public EngineSystem {
  public:
    explicit UISystem(Engine& engine) : router_(engine) {}

    // Of the running engine.
    static UISystem& Current();

    void FrameBegin() override;
    void Draw() override;
    void SceneUnloading() override;

    // Lays out every canvas now, for the present screen size, unless nothing it reads changed since
    // (it happens by itself at the start of every frame).
    void Layout();
    // Whether the pointer is over a raycast target of the UI, or over an immediate-mode control, as of
    // the start of this frame.
    bool IsPointerOverUI() const { return router_.OverUI(); }
    // The top-most raycast target under a screen point, as of the last layout.
    SceneObject* Raycast(glm::vec2 screen) const { return tree_.Raycast(screen); }
    // A mouse wheel: `delta` steps to the scroll area under the pointer (x sideways, y up).
    void Scroll(glm::vec2 delta) { router_.Scroll(tree_, delta); }
    // This frame's draw list, laid out afresh; good until the next frame step.
    const UIDrawList& BuildDrawList();

    // Pointer movement (pixels) that turns a press into a drag.
    float dragThreshold = 10;

    UITree& Tree() { return tree_; }
    GuiFrame& GuiState() { return gui_; }
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

  private:
    void RefreshSelectables();

    UITree tree_;
    PointerRouter router_;
    GuiFrame gui_;
    UIDrawList drawList_;
    std::vector<Selectable*> selectables_;
    std::vector<Toggle*> toggles_;
};

}  // namespace platform
