// Places the glyphs of coloured runs of text inside a rectangle: alignment, explicit line breaks and
// optional word wrap. Needs no GL, so layouts are tested headless.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/frontend/FontFace.h"
#include "platform/frontend/PixelRect.h"

namespace platform {

struct GlyphRun {
    std::string_view text;
    Color color;
};

enum class GlyphAlign { Left, Center, Right };
enum class GlyphVerticalAlign { Top, Middle, Bottom };

struct GlyphStyle {
    float size = 24;  // pixels per em
    GlyphAlign align = GlyphAlign::Left;
    GlyphVerticalAlign verticalAlign = GlyphVerticalAlign::Top;
    bool wrap = false;
    float lineSpacing = 1;
    bool kerning = true;  // off to match a layout made from advances alone
};

struct PlacedGlyph {
    const FontGlyph* glyph;
    float x, baseline;  // the pen, in pixels
    Color color;
};

class GlyphLayout {
  public:
    void Layout(const FontFace& font, const GlyphRun* runs, size_t runCount, const PixelRect& rect,
                const GlyphStyle& style);
    void Layout(const FontFace& font, const GlyphRun& run, const PixelRect& rect, const GlyphStyle& style) {
        Layout(font, &run, 1, rect, style);
    }

    const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }
    float Size() const { return size_; }
    int Lines() const { return lineCount_; }
    // The ink-free box of the laid-out lines: pen extents and line heights.
    PixelRect Bounds() const { return bounds_; }

  private:
    struct Item {
        const FontGlyph* glyph;
        Color color;
        float x;  // pen position within its line, ems
        bool space, newline;
    };
    std::vector<Item> items_;
    std::vector<std::pair<size_t, size_t>> lineRanges_;
    std::vector<PlacedGlyph> glyphs_;
    float size_ = 0;
    int lineCount_ = 0;
    PixelRect bounds_;
};

}  // namespace platform
