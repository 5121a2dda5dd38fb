#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

// Falls back to the bar's own rectangle when the handle or its parent's rectangle is missing.
Rect TrackOf(const Scrollbar& bar, UIRect* handle) {
    if (handle && handle->Object().Parent())
        if (UIRect* track = handle->Object().Parent()->GetBehaviour<UIRect>()) return track->ScreenRect();
    if (UIRect* own = bar.Object().GetBehaviour<UIRect>()) return own->ScreenRect();
    return {};
}

}  // namespace

bool Scrollbar::Vertical() const {
    return direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
}

bool Scrollbar::Reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

float Scrollbar::Stepped(float v) const {
    v = Clamp01(v);
    // N steps leave N - 1 intervals: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    return v;
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value = Stepped(v);
    PlaceHandle();
}

void Scrollbar::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after rounding, so a drag within one step stays silent.
    if (value != before) onValueChanged.Raise(value);
}

void Scrollbar::SetSize(float s) {
    size = Clamp01(s);
    PlaceHandle();
}

void Scrollbar::PlaceHandle() {
    UIRect* h = handleRect.Get();
    if (!h) return;
    int axis = Vertical() ? 1 : 0;
    float v = Reversed() ? 1 - value : value;
    // The handle travels over what its size leaves free: value 0.5 and size 0.2 give anchors 0.4
    // to 0.6.
    float lo = v * (1 - size);
    h->anchorMin[axis] = lo;
    h->anchorMax[axis] = lo + size;
    h->anchorMin[1 - axis] = 0;
    h->anchorMax[1 - axis] = 1;
}

float Scrollbar::ValueAt(glm::vec2 screen) const {
    Rect track = TrackOf(*this, handleRect.Get());
    int axis = Vertical() ? 1 : 0;
    float length = track.Size()[axis];
    float handle = length * size;
    float room = length - handle;
    // A handle filling the track has no room to move, so the value stays.
    if (room <= 0) return value;
    // On a 200 pixel track with size 0.2, a press at 100 gives (100 - 20) / 160 = 0.5. The result
    // may leave 0..1; SetValue clamps it.
    float t = (screen[axis] - drag_.grabOffset - track.Min()[axis] - handle * 0.5f) / room;
    return Reversed() ? 1 - t : t;
}

void Scrollbar::OnPointerDown(PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    UIRect* h = handleRect.Get();
    int axis = Vertical() ? 1 : 0;
    if (h && h->ScreenRect().Contains(e.position)) {
        // Remembering where the handle was taken keeps it from jumping its centre to the pointer.
        drag_.grabOffset = e.position[axis] - h->ScreenRect().Center()[axis];
    } else {
        drag_.grabOffset = 0;
        SetValue(ValueAt(e.position));
    }
}

void Scrollbar::OnBeginDrag(PointerEvent& e) {
    if (IsInteractable()) SetValue(ValueAt(e.position));
}

void Scrollbar::OnDrag(PointerEvent& e) {
    if (IsInteractable()) SetValue(ValueAt(e.position));
}

void Scrollbar::Refresh() {
    Selectable::Refresh();
    PlaceHandle();
}

void Scrollbar::Register() {
    auto type = TypeRegistry::Register<Scrollbar>("Scrollbar");
    SelectableFields(type)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps);
}

}  // namespace platform
