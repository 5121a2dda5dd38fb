// What a behaviour implements to hear the primary pointer through the UI: presses, releases, clicks and
// drags that land on a raycast target of its object or of one of its children. Events go to the first
// behaviour, from the hit object up through its parents, that takes that kind of event.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

enum PointerEventKind : unsigned {
    kPointerEnter = 1u << 0,
    kPointerExit = 1u << 1,
    kPointerDown = 1u << 2,
    kPointerUp = 1u << 3,
    kPointerClick = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kScroll = 1u << 8,
    kDragEvents = kBeginDrag | kDrag | kEndDrag,
    kAllPointerEvents = (1u << 9) - 1,
};

// Positions are screen pixels, origin bottom left.
struct PointerEvent {
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};        // since the last frame
    glm::vec2 scrollDelta{0};  // wheel steps, for scroll events
    ObjectRef pressed;         // the raycast target under the press
    ObjectRef hovered;         // the raycast target under the pointer now
    bool dragging = false;
};

class PointerTarget {
  public:
    virtual ~PointerTarget() = default;
    // The kinds of event this target takes; the others pass on to its parents.
    virtual unsigned PointerEvents() const { return kAllPointerEvents; }

    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnScroll(PointerEvent&) {}
};

}  // namespace platform
