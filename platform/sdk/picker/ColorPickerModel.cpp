/*
 * Maps points on the picker to HSV and HSV to RGB and back, and keeps the chosen colour as HSV.
 * PickAt remembers the part that was pressed and DragTo stays with it until EndPick; both store
 * through SetHsv, which raises the event only when the resulting RGB changes.
 */
#include "platform/sdk/picker/ColorPickerModel.h"

#include <algorithm>
#include <cmath>

namespace platform {

ColorPickerModel::Part ColorPickerModel::PartAt(const Layout& layout, glm::vec2 p) {
    if (p.y < 0 || p.y > 1) return Part::None;
    // The box is tested first and wins if the spans overlap. With the default layout, x = 0.85
    // lies in the gap and gives None.
    if (p.x >= 0 && p.x <= layout.boxRight) return Part::Box;
    if (p.x >= layout.stripLeft && p.x <= 1) return Part::HueStrip;
    return Part::None;
}

Hsv ColorPickerModel::HsvAt(const Layout& layout, Part part, glm::vec2 p, Hsv current) {
    Hsv out = current;
    float y = std::clamp(p.y, 0.0f, 1.0f);
    if (part == Part::Box) {
        // With boxRight 0.82, x = 0.41 gives saturation 0.5. A box without width gives 0 instead
        // of a division by zero.
        out.s = layout.boxRight > 0 ? std::clamp(p.x / layout.boxRight, 0.0f, 1.0f) : 0.0f;
        out.v = y;
    } else if (part == Part::HueStrip) {
        out.h = y;
    }
    return out;
}

Color ColorPickerModel::HsvToColor(Hsv c) {
    float h = c.h - std::floor(c.h);  // 1 wraps to red
    float s = std::clamp(c.s, 0.0f, 1.0f), v = std::clamp(c.v, 0.0f, 1.0f);
    float sector = h * 6;
    // For a tiny negative hue, the subtraction above can round to 1 and make sector 6; the
    // remainder brings it back to red. Hue 0.5 at full saturation and value gives sector 3, f = 0,
    // q = 1 and p = 0, so cyan.
    int i = int(sector) % 6;
    float f = sector - std::floor(sector);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, c.a};
        case 1:
            return {q, v, p, c.a};
        case 2:
            return {p, v, t, c.a};
        case 3:
            return {p, q, v, c.a};
        case 4:
            return {t, p, v, c.a};
        default:
            return {v, p, q, c.a};
    }
}

Hsv ColorPickerModel::ColorToHsv(Color c) {
    float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f), b = std::clamp(c.b, 0.0f, 1.0f);
    float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    Hsv out{0, hi > 0 ? d / hi : 0, hi, std::clamp(c.a, 0.0f, 1.0f)};
    // Greys and black leave here with hue 0, before the divisions by d.
    if (d <= 0) return out;
    float h;
    if (hi == r)
        h = (g - b) / d;
    else if (hi == g)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    h /= 6;
    // Negative when red is highest and blue exceeds green: magenta (1, 0, 1) gives -1, then -1/6,
    // and wraps to 5/6.
    out.h = h < 0 ? h + 1 : h;
    return out;
}

void ColorPickerModel::SetHsv(Hsv hsv) {
    Color before = CurrentColor();
    hsv_ = hsv;
    Color after = CurrentColor();
    // On a grey, a hue change is stored but raises nothing, as the RGB stays the same.
    if (after != before) onValueChanged.Raise(after);
}

void ColorPickerModel::SetColorWithoutNotify(Color color) {
    float hue = hsv_.h;
    hsv_ = ColorToHsv(color);
    // Grey has no hue of its own: keep the one the strip shows.
    if (hsv_.s == 0 || hsv_.v == 0) hsv_.h = hue;
}

void ColorPickerModel::SetColor(Color color) {
    Color before = CurrentColor();
    SetColorWithoutNotify(color);
    Color after = CurrentColor();
    if (after != before) onValueChanged.Raise(after);
}

ColorPickerModel::Part ColorPickerModel::PickAt(glm::vec2 local) {
    Part part = PartAt(layout_, local);
    // Stored for None too, so a drag that starts in the gap picks nothing.
    dragging_ = part;
    if (part != Part::None) SetHsv(HsvAt(layout_, part, local, hsv_));
    return part;
}

void ColorPickerModel::DragTo(glm::vec2 local) {
    // Uses the pressed part, not the one under the point: a box drag that strays over the strip
    // holds saturation at 1 and leaves the hue alone.
    if (dragging_ != Part::None) SetHsv(HsvAt(layout_, dragging_, local, hsv_));
}

}  // namespace platform
