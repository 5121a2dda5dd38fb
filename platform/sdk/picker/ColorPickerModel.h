// The colour picker's state: an HSV colour chosen in a saturation/value box and a hue strip, its
// current red, green, blue and alpha (0 .. 1), and the value-changed event. Points are in the
// control's own normalised coordinates: (0,0) its lower left, (1,1) its upper right; the box fills
// the left part and the strip the right part, both full height.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Signal.h"

namespace platform {

struct Hsv {
    float h = 0, s = 0, v = 1, a = 1;  // each 0 .. 1; hue 0 and 1 are both red
    bool operator==(const Hsv&) const = default;
};

class ColorPickerModel {
  public:
    enum class Part { None, Box, HueStrip };
    struct Layout {
        float boxRight = 0.82f;   // the box spans x 0 .. boxRight
        float stripLeft = 0.88f;  // the strip spans x stripLeft .. 1
    };

    ColorPickerModel() = default;
    explicit ColorPickerModel(Layout layout) : layout_(layout) {}
    // A copy (an instantiated picker) has the colour and layout, and no listeners.
    ColorPickerModel(const ColorPickerModel& o) : layout_(o.layout_), hsv_(o.hsv_) {}
    ColorPickerModel& operator=(const ColorPickerModel& o) {
        layout_ = o.layout_;
        hsv_ = o.hsv_;
        dragging_ = Part::None;
        return *this;
    }
    void SetLayout(Layout layout) { layout_ = layout; }

    Color CurrentColor() const { return HsvToColor(hsv_); }
    float R() const { return CurrentColor().r; }
    float G() const { return CurrentColor().g; }
    float B() const { return CurrentColor().b; }
    float A() const { return hsv_.a; }
    const Hsv& CurrentHsv() const { return hsv_; }
    const Layout& GetLayout() const { return layout_; }

    // Raise onValueChanged when the colour changes.
    void SetColor(Color color);
    void SetHsv(Hsv hsv);
    void SetColorWithoutNotify(Color color);

    // A press: picks in the part under the point and returns that part (None: outside both, nothing
    // changes). A drag carries on in the part the press picked, clamped to it.
    Part PickAt(glm::vec2 local);
    void DragTo(glm::vec2 local);
    void EndPick() { dragging_ = Part::None; }

    Signal<Color> onValueChanged;

    // Pure mappings.
    static Part PartAt(const Layout& layout, glm::vec2 local);
    // The colour in `part` under `local` (clamped into the part), starting from `current`.
    static Hsv HsvAt(const Layout& layout, Part part, glm::vec2 local, Hsv current);
    static Color ColorAt(const Layout& layout, glm::vec2 local, Hsv current) {
        return HsvToColor(HsvAt(layout, PartAt(layout, local), local, current));
    }
    static Color HsvToColor(Hsv hsv);
    static Hsv ColorToHsv(Color color);

  private:
    Layout layout_;
    Hsv hsv_{0, 0, 1, 1};
    Part dragging_ = Part::None;
};

}  // namespace platform
