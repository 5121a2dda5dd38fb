// A scrollbar: a handle of `size` (a fraction of the track) at `value` (0..1) along its direction. The
// player drags the handle, or presses the track to bring the handle there; a scroll area it belongs to
// keeps both in step with its content. The track is the handle's parent rectangle.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISignal.h"

namespace platform {

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable {
  public:
    static void Register();

    Ref<UIRect> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    float value = 0;
    float size = 0.2f;
    int numberOfSteps = 0;  // 0 or 1: any value
    UISignal<float> onValueChanged;

    // Tells the listeners when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float s);

    unsigned PointerEvents() const override { return Selectable::PointerEvents() | kDragEvents; }
    void OnPointerDown(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void Refresh() override;

  private:
    bool Vertical() const;
    bool Reversed() const;
    float Stepped(float v) const;
    // The value that puts the handle's centre (less the grab offset) at this screen point.
    float ValueAt(glm::vec2 screen) const;
    void PlaceHandle();
    struct Drag {
        Drag() = default;
        Drag(const Drag&) {}
        Drag& operator=(const Drag&) { return *this; }
        float grabOffset = 0;  // pixels from the handle's centre to where it was taken
    };
    Drag drag_;
};

}  // namespace platform
