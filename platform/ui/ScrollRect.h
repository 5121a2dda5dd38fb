// A scroll area: the player drags its content (a rectangle inside the viewport, by default the scroll
// area's own rectangle) along the directions it allows. Let go, the content keeps its speed and slows
// down (inertia: the speed left after one second is decelerationRate); dragged past an edge it gives way
// less and less and, released, springs back in about `elasticity` seconds. Clamped content never
// leaves the viewport; unrestricted content goes anywhere. Runs on real time, so a paused game scrolls.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/PointerTarget.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISignal.h"

namespace platform {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public UIComponent, public PointerTarget {
  public:
    static void Register();

    ScrollRect() : UIComponent(UIKind::Other) {}

    Ref<UIRect> content;
    Ref<UIRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;  // canvas units per wheel step
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UISignal<glm::vec2> onValueChanged;  // the normalized position

    // Canvas units per second.
    glm::vec2 Velocity() const { return state_.velocity; }
    void SetVelocity(glm::vec2 v) { state_.velocity = v; }
    void StopMovement() { state_.velocity = glm::vec2(0); }
    bool Dragging() const { return state_.dragging; }

    // (0,0): content at its lower left end, (1,1): at its upper right end.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    unsigned PointerEvents() const override { return kDragEvents | kScroll; }
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;
    void OnLateFrame() override;

  protected:
    void OnElementEnable() override;
    void OnElementDisable() override;

  private:
    UIRect* View() const;
    Rect ViewRect() const;
    // Where the content would be on the screen at this anchored position.
    Rect ContentRectAt(glm::vec2 position) const;
    // Pixels the content at this position must move to be back inside the viewport.
    glm::vec2 OffsetAt(glm::vec2 position) const;
    glm::vec2 PixelsPerUnit() const;
    void SetContentPosition(glm::vec2 position);
    void SetNormalized(int axis, float value);
    void UpdateScrollbars();
    void ConnectScrollbars();
    void DisconnectScrollbars();

    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        bool dragging = false;
        glm::vec2 pointerStart{0};
        glm::vec2 contentStart{0};
        glm::vec2 velocity{0};
        glm::vec2 previous{0};
        bool hasPrevious = false;
        Ref<Scrollbar> connectedH, connectedV;
    };
    State state_;
};

}  // namespace platform
