/*
 * Layout runs in three passes: the runs become one flat list of items, the items are cut into line
 * ranges with pen positions in ems, and each line is then aligned and turned into placed glyphs in
 * pixels. The y axis points up, so lines step downwards from the top of the block. Items and
 * placed glyphs point into the font, which must therefore outlive the result. The working vectors
 * are members, cleared on each call so that their memory is reused.
 */
#include "platform/frontend/GlyphLayout.h"

#include <cmath>

#include "platform/frontend/Utf8.h"

namespace platform {

void GlyphLayout::Layout(const FontFace& font, const GlyphRun* runs, size_t runCount, const PixelRect& rect,
                         const GlyphStyle& style) {
    items_.clear();
    lineRanges_.clear();
    glyphs_.clear();
    size_ = style.size;
    lineCount_ = 0;
    bounds_ = {rect.x, rect.Top(), 0, 0};
    if (font.Glyphs().empty() || style.size <= 0) return;

    for (size_t r = 0; r < runCount; ++r) {
        std::string_view text = runs[r].text;
        for (size_t i = 0; i < text.size();) {
            char32_t cp = NextCodePoint(text, i);
            // Dropping the carriage return makes "\r\n" count as one line break.
            if (cp == '\r') continue;
            bool newline = cp == '\n';
            items_.push_back({newline ? nullptr : &font.Get(cp), runs[r].color, 0, cp == ' ', newline});
        }
    }

    // Break into lines of item ranges, newlines excluded.
    float maxWidth = rect.width / style.size;
    auto& lines = lineRanges_;
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float pen = 0;
    const FontGlyph* previous = nullptr;
    for (size_t i = 0; i < items_.size();) {
        Item& it = items_[i];
        if (it.newline) {
            lines.emplace_back(lineStart, i);
            lineStart = ++i;
            pen = 0;
            previous = nullptr;
            lastSpace = SIZE_MAX;
            continue;
        }
        float kern = previous && style.kerning ? font.Kerning(*previous, *it.glyph) : 0;
        // Width 120 at size 24 allows 5 ems. With 1-em advances and no kerning, "ab cdef"
        // overflows at 'e' (5 + 1 > 5), so the line ends at the space and 'c' starts the next.
        // Requiring i > lineStart gives every line at least one item, so a glyph wider than the
        // rectangle cannot loop forever.
        if (style.wrap && !it.space && i > lineStart && pen + kern + it.glyph->advance > maxWidth) {
            // The space broken at belongs to neither line; a word with no space before it is split
            // at the overflowing glyph.
            if (lastSpace != SIZE_MAX) {
                lines.emplace_back(lineStart, lastSpace);
                lineStart = lastSpace + 1;
            } else {
                lines.emplace_back(lineStart, i);
                lineStart = i;
            }
            // Items after the break were measured on the old line, so they are walked again from
            // pen 0.
            i = lineStart;
            pen = 0;
            previous = nullptr;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (it.space) lastSpace = i;
        it.x = pen + kern;
        pen = it.x + it.glyph->advance;
        previous = it.glyph;
        ++i;
    }
    // The last line has no newline to close it; empty text thus still counts as one line.
    lines.emplace_back(lineStart, items_.size());

    float size = style.size;
    float lineHeight = font.LineHeight() * size * style.lineSpacing;
    float total = lineHeight * float(lines.size());
    // Middle puts half the block above the centre: y 0, height 100 and total 40 give a top of 70.
    float blockTop = style.verticalAlign == GlyphVerticalAlign::Top ? rect.Top()
                     : style.verticalAlign == GlyphVerticalAlign::Middle
                         ? rect.y + rect.height / 2 + total / 2
                         : rect.y + total;
    float firstBaseline = blockTop - font.Ascent() * size;
    float minX = rect.Right(), maxX = rect.x;
    lineCount_ = int(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        auto [begin, end] = lines[k];
        float width = 0;  // up to the last non-blank, so trailing spaces don't shift alignment
        for (size_t i = begin; i < end; ++i)
            if (!items_[i].space) width = items_[i].x + items_[i].glyph->advance;
        width *= size;
        float x0 = style.align == GlyphAlign::Left     ? rect.x
                   : style.align == GlyphAlign::Center ? rect.x + (rect.width - width) / 2
                                                       : rect.Right() - width;
        // Baselines are rounded to whole pixels, each from the first one, so rounding errors do
        // not add up over the lines.
        float baseline = std::round(firstBaseline - lineHeight * float(k));
        for (size_t i = begin; i < end; ++i) {
            const Item& it = items_[i];
            if (!it.glyph->bitmap.pixels.empty())
                glyphs_.push_back({it.glyph, x0 + it.x * size, baseline, it.color});
        }
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x0 + width);
    }
    bounds_ = {minX, blockTop - total, std::max(0.0f, maxX - minX), total};
}

}  // namespace platform
