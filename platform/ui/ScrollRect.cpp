#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

// Keeps rounding residue from counting as an overshoot, so content resting on an edge gets an
// offset of exactly zero.
constexpr float kEdgeTolerance = 0.001f;  // pixels
constexpr float kSettle = 0.01f;          // pixels from the edge at which springing back is done

// How far content dragged `over` pixels past an edge shows: less and less, never beyond the view.
float RubberBand(float over, float viewSize) {
    // Avoids dividing by zero; with no view size, elastic content simply stops at the edge.
    if (viewSize <= 0) return 0;
    // For 100 pixels past the edge of a 200 pixel view: 100 * 0.55 / 200 + 1 = 1.275, and (1 - 1 /
    // 1.275) * 200 shows about 43 pixels. The sign of `over` is kept.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

UIRect* ScrollRect::View() const {
    if (UIRect* v = viewport.Get()) return v;
    return Object().GetBehaviour<UIRect>();
}

Rect ScrollRect::ViewRect() const {
    UIRect* v = View();
    return v ? v->CurrentScreenRect() : Rect();
}

// Callers divide by this, so a zero scale is replaced by 1.
glm::vec2 ScrollRect::PixelsPerUnit() const {
    UIRect* c = content.Get();
    glm::vec2 s = c ? c->ParentPixelScale() : glm::vec2(1);
    return {s.x != 0 ? s.x : 1.0f, s.y != 0 ? s.y : 1.0f};
}

// Shifts the present rectangle by the difference in position, so a position can be tested before
// the content is moved there.
Rect ScrollRect::ContentRectAt(glm::vec2 position) const {
    UIRect* c = content.Get();
    if (!c) return {};
    Rect r = c->CurrentScreenRect();
    glm::vec2 shift = (position - c->anchoredPosition) * c->ParentPixelScale();
    return {r.x + shift.x, r.y + shift.y, r.width, r.height};
}

// Positive when the content must move right or up, negative for left or down. Directions that are
// switched off report zero, as does unrestricted movement.
glm::vec2 ScrollRect::OffsetAt(glm::vec2 position) const {
    glm::vec2 offset(0);
    UIRect* c = content.Get();
    if (!c || movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewRect(), box = ContentRectAt(position);
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float lo = box.Min()[axis], hi = box.Max()[axis];
        // Content smaller than the view counts as the view's size, grown about its pivot.
        float excess = view.Size()[axis] - box.Size()[axis];
        // With a view 300 high, content 100 high and pivot y of 1, excess is 200: lo drops by 200
        // and hi stays, so the content is held to the top edge. A pivot of 0.5 would centre it.
        if (excess > 0) {
            lo -= excess * c->pivot[axis];
            hi += excess * (1 - c->pivot[axis]);
        }
        // After the widening above, the box is at least as large as the view, so a gap can open at
        // one end only.
        if (lo > view.Min()[axis] + kEdgeTolerance)
            offset[axis] = view.Min()[axis] - lo;
        else if (hi < view.Max()[axis] - kEdgeTolerance)
            offset[axis] = view.Max()[axis] - hi;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    UIRect* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

// Records where pointer and content started; OnDrag works from these two points. Clearing the
// velocity stops content that is still gliding.
void ScrollRect::OnBeginDrag(PointerEvent& e) {
    if (!IsActiveAndEnabled() || !content) return;
    state_.dragging = true;
    state_.pointerStart = e.position;
    state_.contentStart = content->anchoredPosition;
    state_.velocity = glm::vec2(0);
}

void ScrollRect::OnDrag(PointerEvent& e) {
    UIRect* c = content.Get();
    if (!state_.dragging || !c) return;
    glm::vec2 ppu = PixelsPerUnit();
    // Computed from the start of the drag, not from the last position; otherwise the rubber band
    // would be applied again to a position it had already shortened.
    glm::vec2 position = state_.contentStart + (e.position - state_.pointerStart) / ppu;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    glm::vec2 offset = OffsetAt(position);
    if (movementType != MovementType::Unrestricted) {
        // First puts the content back on the edge. Elastic movement then gives part of the
        // overshoot back: an offset of -100 in a 200 pixel view subtracts about -43, leaving the
        // content 43 pixels past the edge.
        position += offset / ppu;
        if (movementType == MovementType::Elastic) {
            Rect view = ViewRect();
            for (int axis = 0; axis < 2; ++axis)
                if (offset[axis] != 0)
                    position[axis] -= RubberBand(offset[axis], view.Size()[axis]) / ppu[axis];
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEvent&) {
    state_.dragging = false;
}

void ScrollRect::OnScroll(PointerEvent& e) {
    UIRect* c = content.Get();
    if (!IsActiveAndEnabled() || !c) return;
    glm::vec2 delta = e.scrollDelta;
    // When only one direction scrolls, a wheel step along the other axis drives it.
    if (vertical && !horizontal && delta.y == 0) delta.y = delta.x;
    if (horizontal && !vertical && delta.x == 0) delta.x = delta.y;
    glm::vec2 position = c->anchoredPosition - delta * scrollSensitivity;
    // Elastic content may overshoot here; OnLateFrame springs it back.
    if (movementType == MovementType::Clamped) position += OffsetAt(position) / PixelsPerUnit();
    SetContentPosition(position);
}

void ScrollRect::OnLateFrame() {
    UIRect* c = content.Get();
    if (!c || !c->LaidOut()) return;
    ConnectScrollbars();
    float dt = Time::UnscaledDeltaTime();
    glm::vec2 ppu = PixelsPerUnit();
    glm::vec2 position = c->anchoredPosition;
    glm::vec2 offset = OffsetAt(position) / ppu;
    glm::vec2& velocity = state_.velocity;
    if (!state_.dragging && dt > 0 && (offset != glm::vec2(0) || velocity != glm::vec2(0))) {
        for (int axis = 0; axis < 2; ++axis) {
            if (axis == 0 ? !horizontal : !vertical) {
                velocity[axis] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                if (std::abs(offset[axis] * ppu[axis]) < kSettle) {
                    position[axis] += offset[axis];
                    velocity[axis] = 0;
                } else {
                    position[axis] = DampedFollow(position[axis], position[axis] + offset[axis],
                                                  velocity[axis], glm::max(elasticity, 0.0001f), dt);
                }
            } else if (inertia) {
                velocity[axis] *= Pow(Clamp01(decelerationRate), dt);
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += OffsetAt(position) / ppu;
        SetContentPosition(position);
    }
    if (state_.dragging && inertia && dt > 0 && state_.hasPrevious) {
        glm::vec2 measured = (c->anchoredPosition - state_.previous) / dt;
        velocity = glm::mix(velocity, measured, glm::min(dt * 10, 1.0f));
    }
    bool moved = !state_.hasPrevious || c->anchoredPosition != state_.previous;
    state_.previous = c->anchoredPosition;
    state_.hasPrevious = true;
    UpdateScrollbars();
    if (moved) onValueChanged.Raise(NormalizedPosition());
}

// The share of the hidden length that lies below or left of the view. Content 500 high in a view
// of 200 hides 300; with 150 of it below, the result is 0.5. An overshoot gives values outside
// 0..1, and content that fits gives just 0 or 1.
glm::vec2 ScrollRect::NormalizedPosition() const {
    glm::vec2 n(0);
    UIRect* c = content.Get();
    if (!c) return n;
    Rect view = ViewRect(), box = ContentRectAt(c->anchoredPosition);
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = box.Size()[axis] - view.Size()[axis];
        float below = view.Min()[axis] - box.Min()[axis];
        n[axis] = hidden <= 0 ? (below > 0 ? 1.0f : 0.0f) : below / hidden;
    }
    return n;
}

// The inverse of NormalizedPosition: 0.5 with 300 pixels hidden puts the content's lower edge 150
// below the view's. It writes the position directly, so neither the direction switches nor the
// edges limit it. The next OnLateFrame notices the move and raises the signal.
void ScrollRect::SetNormalized(int axis, float value) {
    UIRect* c = content.Get();
    if (!c) return;
    Rect view = ViewRect(), box = ContentRectAt(c->anchoredPosition);
    float hidden = box.Size()[axis] - view.Size()[axis];
    float wantedMin = view.Min()[axis] - value * hidden;
    glm::vec2 position = c->anchoredPosition;
    position[axis] += (wantedMin - box.Min()[axis]) / PixelsPerUnit()[axis];
    c->anchoredPosition = position;
    state_.velocity[axis] = 0;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalized(0, x);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalized(1, y);
}

void ScrollRect::UpdateScrollbars() {
    UIRect* c = content.Get();
    if (!c) return;
    Rect view = ViewRect(), box = ContentRectAt(c->anchoredPosition);
    glm::vec2 offset = OffsetAt(c->anchoredPosition);
    glm::vec2 n = NormalizedPosition();
    Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float contentSize = box.Size()[axis];
        // An overshoot shortens the handle: 200 of 500 pixels gives 0.4, but 50 pixels past the
        // edge gives 150 / 500 = 0.3.
        float shown = view.Size()[axis] - std::abs(offset[axis]);
        bar->SetSize(contentSize > 0 ? Clamp01(shown / contentSize) : 1.0f);
        // A notifying call would come back through SetNormalized, which zeroes the velocity and
        // would snap the content to the bar's steps.
        bar->SetValueWithoutNotify(n[axis]);
    }
}

void ScrollRect::ConnectScrollbars() {
    if (state_.connectedH == horizontalScrollbar && state_.connectedV == verticalScrollbar) return;
    // Uses the remembered bars, not the public fields, which may already name others. Without it a
    // replaced bar would go on moving the content.
    DisconnectScrollbars();
    if (Scrollbar* h = horizontalScrollbar.Get())
        h->onValueChanged.Connect(this, &ScrollRect::SetHorizontalNormalizedPosition);
    if (Scrollbar* v = verticalScrollbar.Get())
        v->onValueChanged.Connect(this, &ScrollRect::SetVerticalNormalizedPosition);
    state_.connectedH = horizontalScrollbar;
    state_.connectedV = verticalScrollbar;
}

void ScrollRect::DisconnectScrollbars() {
    if (Scrollbar* h = state_.connectedH.Get())
        h->onValueChanged.Disconnect(this, &ScrollRect::SetHorizontalNormalizedPosition);
    if (Scrollbar* v = state_.connectedV.Get())
        v->onValueChanged.Disconnect(this, &ScrollRect::SetVerticalNormalizedPosition);
    state_.connectedH = nullptr;
    state_.connectedV = nullptr;
}

void ScrollRect::OnElementEnable() {
    // Prevents a speed being measured against a position from before the element was disabled.
    state_.hasPrevious = false;
    ConnectScrollbars();
}

void ScrollRect::OnElementDisable() {
    state_.dragging = false;
    state_.velocity = glm::vec2(0);
    DisconnectScrollbars();
}

void ScrollRect::Register() {
    TypeRegistry::Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

}  // namespace platform
