/*
 * Flattens the laid-out tree into arrays the front end can walk: canvases, their items, and the
 * styled runs of their texts. Each canvas is taken in draw order and its targets are filtered,
 * then appended; a canvas finds its items, and a text item its runs, by first index and count, so
 * entries of one owner must be appended without a break. Items point at the components' own sprite
 * and font strings, and runs view the text's plain string, so nothing is copied and those strings
 * must outlive the list's use.
 */
#include "platform/ui/DrawList.h"

#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/SortingLayers.h"
#include "platform/ui/UITree.h"

namespace platform {
namespace {

void AddImage(const UINode& n, const Image& image, UIDrawItem& item) {
    item.sprite = image.sprite.empty() ? nullptr : &image.sprite;
    item.sliced = image.sliced;
    // A mirrored element has a negative scale, but a border is a width, hence the absolute value.
    // Scale (2, -3) turns border (4, 5, 6, 7) into (8, 15, 12, 21).
    glm::vec2 s = glm::abs(n.scale);
    item.border = image.border * glm::vec4(s.x, s.y, s.x, s.y);
    item.gradient = uint8_t(image.gradient);
    if (image.gradient != Gradient::None) item.gradientColor = image.DrawGradientColor();
    if (image.filled) {
        // Rectangle and uv shrink by the same fraction, so the picture is cropped rather than
        // squeezed: 200 pixels wide at 0.25 draws 50 pixels showing the first quarter.
        float f = glm::clamp(image.fillAmount, 0.0f, 1.0f);
        if (image.fillMethod == FillMethod::Horizontal) {
            item.rect.width *= f;
            item.uv.width = f;
        } else {
            item.rect.height *= f;
            item.uv.height = f;
        }
    }
}

void AddText(const UINode& n, Text& text, UIDrawItem& item, std::vector<UITextRun>& runs) {
    const TextLayoutResult& layout = text.Layout(item.rect.width, item.rect.height, std::abs(n.scale.y));
    item.font = &text.font;
    item.fontSize = text.LaidOutFontSize() * std::abs(n.scale.y);
    item.alignment = text.alignment;
    item.firstRun = uint32_t(runs.size());
    const Rect& r = item.rect;
    // Lines that do not fit are dropped only when truncating; the rest may run past the rectangle.
    size_t visible = layout.lines.size();
    float height = layout.height;
    if (text.overflow == TextOverflow::Truncate) {
        // Keeps whole lines while they fit, with half a pixel of slack for rounding. Three lines
        // of 20 in a height of 50 leave two, height 40; a first line that is too tall leaves none.
        height = 0;
        visible = 0;
        while (visible < layout.lines.size() && height + layout.lines[visible].height <= r.height + 0.5f)
            height += layout.lines[visible++].height;
    }
    // Distance from the rectangle's top edge down to the text. It goes negative when the text is
    // taller than the rectangle, which lets the overflow spread according to the alignment.
    float top = (r.height - height) * VerticalOf(text.alignment);
    const std::string& plain = text.PlainText();
    const std::vector<TextSpan>& spans = text.Spans();
    Color base = text.DrawColor();
    // A label set in the bold face draws bold throughout.
    const bool boldFace = text.font.size() > 5 && text.font.compare(text.font.size() - 5, 5, "-Bold") == 0;
    for (size_t l = 0; l < visible; ++l) {
        const TextLine& line = layout.lines[l];
        // Line offsets count downwards while screen y goes up, so they are subtracted from the top
        // edge.
        float baseline = r.YMax() - (top + line.baseline);
        for (uint32_t k = 0; k < line.runCount; ++k) {
            const LaidRun& run = layout.runs[line.firstRun + k];
            UITextRun out;
            out.text = std::string_view(plain).substr(run.begin, run.end - run.begin);
            out.size = run.size;
            out.origin = {r.x + run.x, baseline};
            out.width = run.width;
            out.color = base;
            out.bold = boldFace;
            if (run.span < spans.size()) {
                const TextSpan& span = spans[run.span];
                // The span's colour replaces the label's, but the tint and the label's alpha still
                // apply, so fading a label fades its coloured parts too.
                if (span.hasColor) out.color = span.color * text.Tint() * Color(1, 1, 1, text.color.a);
                out.bold = span.bold || boldFace;
                out.italic = span.italic;
            }
            runs.push_back(out);
        }
        top += line.height;
    }
    item.runCount = uint32_t(runs.size()) - item.firstRun;
}

}  // namespace

void FillDrawList(const UITree& tree, UIDrawList& out) {
    // Cleared before the check, so a tree that is not current gives an empty list instead of last
    // frame's.
    out.Clear();
    if (!tree.Current()) return;
    for (const CanvasNodes* c : tree.DrawOrder()) {
        UICanvasDraw cd;
        const Canvas& canvas = *c->canvas;
        cd.canvas = &canvas;
        cd.renderMode = canvas.renderMode;
        cd.camera = canvas.camera;
        cd.planeDistance = canvas.planeDistance;
        cd.sortingLayer = SortingLayers::IndexOf(canvas.sortingLayerName);
        cd.sortingOrder = canvas.sortingOrder;
        cd.scaleFactor = canvas.ScaleFactor();
        cd.firstItem = uint32_t(out.items.size());
        for (uint32_t index : c->targets) {
            const UINode& n = c->nodes[index];
            if (n.mask && !n.mask->showMaskGraphic) continue;
            if (n.screen.Empty()) continue;
            if (n.clipped && n.clip.Intersect(n.screen).Empty()) continue;
            UIDrawItem item;
            item.object = n.object;
            item.graphic = n.graphic;
            item.rect = n.screen;
            item.color = n.graphic->DrawColor();
            item.clipped = n.clipped;
            item.clip = n.clip;
            // A graphic that is neither text nor image keeps the item's defaults and becomes a
            // plain rectangle.
            if (n.text) {
                item.kind = DrawKind::Text;
                AddText(n, *n.text, item, out.runs);
            } else if (n.image) {
                AddImage(n, *n.image, item);
            }
            out.items.push_back(item);
        }
        cd.itemCount = uint32_t(out.items.size()) - cd.firstItem;
        out.canvases.push_back(cd);
    }
}

}  // namespace platform
