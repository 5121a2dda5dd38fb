// Hands the primary pointer to the UI each frame: the top-most raycast target under the press takes it
// (through the first behaviour above it that handles presses), a release over the same handler makes a
// click, moving past the drag threshold starts a drag of the first drag handler above the press (and
// ends any click), and the pointer moving on and off targets gives enter and exit events.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerTarget.h"

namespace platform {

class Engine;
class GuiFrame;
class UITree;

class PointerRouter {
  public:
    explicit PointerRouter(Engine& engine) : engine_(engine) {}

    void Route(UITree& tree, const GuiFrame& gui, float dragThreshold);
    // A wheel turned by delta steps, for the scroll handler under the pointer.
    void Scroll(UITree& tree, glm::vec2 delta);
    bool OverUI() const { return overUI_; }
    bool Pressing() const { return pressing_; }
    void Reset();

    // The first behaviour from this object up through its parents that takes one of these events.
    static Behaviour* FindHandler(SceneObject* from, unsigned kinds);

  private:
    void Send(const Ref<Behaviour>& target, unsigned kind);

    Engine& engine_;
    PointerEvent event_;
    Ref<Behaviour> hover_, press_, click_, drag_;
    glm::vec2 last_{0};
    bool pressing_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    bool overUI_ = false;
};

}  // namespace platform
