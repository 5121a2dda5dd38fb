/*
 * Replays a UI draw list into the 2D layer between one Begin and one End. Canvas items each set
 * their own absolute clip or none, while the immediate-mode commands that follow push and pop
 * theirs. Canvas text arrives as positioned runs, whereas command text is laid out here in the
 * layout_ that successive commands reuse.
 */
#include "platform/frontend/UiModelDrawer.h"

#include <algorithm>

#include "platform/ui/DrawList.h"
#include "platform/ui/UISystem.h"

namespace platform {
namespace {

PixelRect ToPixels(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

GlyphStyle StyleOf(TextAnchor anchor, float size) {
    GlyphStyle s;
    s.size = size;
    HorizontalAlign h = HorizontalOf(anchor);
    s.align = h == HorizontalAlign::Center  ? GlyphAlign::Center
              : h == HorizontalAlign::Right ? GlyphAlign::Right
                                            : GlyphAlign::Left;
    // The fraction runs from top to bottom: 0 gives Top, 0.5 gives Middle and 1 gives Bottom, with
    // the cuts at 0.25 and 0.75.
    float v = VerticalOf(anchor);
    s.verticalAlign = v < 0.25f   ? GlyphVerticalAlign::Top
                      : v < 0.75f ? GlyphVerticalAlign::Middle
                                  : GlyphVerticalAlign::Bottom;
    s.wrap = true;
    return s;
}

}  // namespace

void UiModelDrawer::Draw(Engine& engine, Graphics& graphics, const WindowMetrics& m) {
    Draw(engine.System<UISystem>().BuildDrawList(), graphics, m);
}

void UiModelDrawer::Draw(const UIDrawList& list, Graphics& graphics, const WindowMetrics& m) {
    UiDrawer& ui = graphics.Ui();
    ui.Begin(m.pixelWidth, m.pixelHeight);
    for (const UICanvasDraw& canvas : list.canvases)
        for (const UIDrawItem& item : list.ItemsOf(canvas)) {
            PixelRect clip = ToPixels(item.clip);
            ui.SetClip(item.clipped ? &clip : nullptr);
            if (item.kind == DrawKind::Image) {
                // The largest border becomes the one corner radius: borders of 4, 8, 8 and 4 give
                // 8.
                float corner = std::max({item.border.x, item.border.y, item.border.z, item.border.w});
                if (item.gradient != 0)
                    ui.DrawGradientRect(ToPixels(item.rect), item.sliced ? corner : 0, item.color,
                                        item.gradientColor, item.gradient == 2);
                else if (item.sliced && corner > 0)
                    ui.DrawRoundedRect(ToPixels(item.rect), corner, item.color);
                else
                    ui.DrawRect(ToPixels(item.rect), item.color);
            } else {
                for (const UITextRun& run : list.RunsOf(item))
                    ui.DrawRun(run.text, run.origin.x, run.origin.y, run.size, run.color, run.bold,
                               run.italic);
            }
        }
    // Drops the last item's clip, which would otherwise carry over to the command boxes.
    ui.SetClip(nullptr);
    for (const GuiCommand& c : list.gui) {
        PixelRect rect = ToPixels(c.screenRect);
        // The radius shrinks with low boxes: a height of 12 gives 3, and 16 or more gives 4.
        if (c.kind != GuiCommandKind::Label)
            ui.DrawRoundedRect(rect, std::min(4.0f, rect.height / 4), c.background);
        if (c.text.empty()) continue;
        // The text is inset by 4 pixels at each side and 2 above and below; the max keeps a box
        // narrower than 8 from getting a negative width.
        PixelRect inner{rect.x + 4, rect.y + 2, std::max(0.0f, rect.width - 8),
                        std::max(0.0f, rect.height - 4)};
        layout_.Layout(graphics.GetFont(), GlyphRun{c.text, c.textColor}, inner,
                       StyleOf(c.alignment, float(c.fontSize)));
        ui.PushClip(rect);
        ui.DrawText(layout_);
        ui.PopClip();
    }
    ui.End();
}

}  // namespace platform
