#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"

namespace platform {

// Relies on the anchors being numbered row by row in threes: MiddleRight is 5, so 5 % 3 = 2 is
// right, and in VerticalOf 5 / 3 = 1 gives 0.5.
HorizontalAlign HorizontalOf(TextAnchor a) {
    switch (int(a) % 3) {
        case 1:
            return HorizontalAlign::Center;
        case 2:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Left;
    }
}

float VerticalOf(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

void Text::Parse() {
    if (cache_.parsed && cache_.rich == richText && cache_.source == text) return;
    cache_.source = text;
    cache_.rich = richText;
    cache_.parsed = true;
    // Layout does not compare the text itself, so this is what forces a new one after a text
    // change.
    cache_.laidOut = false;
    if (richText) {
        ParseRichText(text, cache_.plain, cache_.spans);
    } else {
        cache_.plain = text;
        cache_.spans.clear();
    }
}

const TextLayoutResult& Text::Layout(float width, float pixelsPerUnit) {
    // A negative height means unknown and switches best fit off.
    return Layout(width, -1, pixelsPerUnit);
}

// The result refers to the cache, so a later Layout or PreferredSize call can overwrite it.
const TextLayoutResult& Text::Layout(float width, float height, float pixelsPerUnit) {
    Parse();
    float fontPx = fontSize * pixelsPerUnit;
    bool wrap = overflow != TextOverflow::Overflow;
    bool fitting = bestFit && height >= 0;
    Cache& c = cache_;
    // Without wrapping only the alignment depends on the width.
    bool sameWidth =
        c.width == width || (!wrap && !fitting && HorizontalOf(alignment) == HorizontalAlign::Left &&
                             HorizontalOf(c.alignment) == HorizontalAlign::Left);
    if (c.laidOut && sameWidth && c.fontPx == fontPx && c.scale == pixelsPerUnit && c.font == font &&
        c.lineSpacing == lineSpacing && HorizontalOf(c.alignment) == HorizontalOf(alignment) &&
        c.overflow == overflow && c.metrics == FontMetrics::Version() && c.bestFit == fitting &&
        (!fitting || (c.height == height && c.minFontSize == minFontSize)))
        return c.layout;
    c.font = font;
    // Holds the requested size even when best fit shrinks the text; the comparison above would
    // otherwise fail on each call.
    c.fontPx = fontPx;
    c.scale = pixelsPerUnit;
    c.width = width;
    c.height = height;
    c.lineSpacing = lineSpacing;
    c.alignment = alignment;
    c.overflow = overflow;
    c.metrics = FontMetrics::Version();
    c.bestFit = fitting;
    c.minFontSize = minFontSize;
    c.laidOut = true;
    c.fittedSize = fontSize;
    LayOut(fontPx, width, pixelsPerUnit);
    // Taken before best fit shrinks anything, so it reflects the set size.
    c.unbroken = wrap ? MeasureUnbroken() : c.layout.width;
    if (fitting) {
        // Whole canvas units down from the set size, so the steps look the same at every resolution. A
        // word longer than the width stays one line wider than it, so the width is checked too.
        auto fits = [&] { return c.layout.height <= height + 0.5f && c.layout.width <= width + 0.5f; };
        // From 14 with a minimum of 10 this tries 13, 12, 11 and 10. If none fits, the last one
        // tried stays.
        for (float size = fontSize - 1; !fits() && size >= minFontSize; size -= 1) {
            c.fittedSize = size;
            LayOut(size * pixelsPerUnit, width, pixelsPerUnit);
        }
    }
    return c.layout;
}

void Text::LayOut(float fontPx, float width, float pixelsPerUnit) {
    ++layoutsMade_;
    Cache& c = cache_;
    bool wrap = overflow != TextOverflow::Overflow;
    TextLayoutInput in;
    in.plain = c.plain;
    in.spans = &c.spans;
    in.font = font;
    in.fontSize = fontPx;
    in.sizeScale = pixelsPerUnit;
    in.width = width;
    in.wrap = wrap;
    in.align = HorizontalOf(alignment);
    in.lineSpacing = lineSpacing;
    LayOutText(in, FontMetrics::Current(), c.layout);
}

float Text::MeasureUnbroken() const {
    const FontMetrics& m = FontMetrics::Current();
    const std::string& plain = cache_.plain;
    const std::vector<TextSpan>& spans = cache_.spans;
    float widest = 0, line = 0;
    size_t span = 0;
    for (size_t at = 0; at < plain.size();) {
        size_t begin = at;
        char32_t c = NextCodepoint(plain, at);
        // Spans are in order and cover the text, so one index moving forward finds the style of
        // each character.
        while (span + 1 < spans.size() && spans[span].end <= begin)
            ++span;
        float size = cache_.fontPx;
        bool bold = false;
        if (!spans.empty()) {
            if (spans[span].size > 0) size = spans[span].size * cache_.scale;
            bold = spans[span].bold;
        }
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            line += m.Advance(font, c, size, bold);
        }
    }
    // The last line has no newline after it to record its width.
    return std::max(widest, line);
}

glm::vec2 Text::PreferredSize(float width, glm::vec2 pixelScale) {
    // A zero scale counts as 1 to keep the divisions below valid.
    float sx = pixelScale.x != 0 ? pixelScale.x : 1.0f, sy = pixelScale.y != 0 ? pixelScale.y : 1.0f;
    // Passes no height, so a best-fit label is measured at its full font size.
    const TextLayoutResult& r = Layout(width * sx, sy);
    return {cache_.unbroken / sx, r.height / sy};
}

void Text::Register() {
    EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    EnumNames<TextOverflow>::Set({{"Wrap", TextOverflow::Wrap},
                                  {"Overflow", TextOverflow::Overflow},
                                  {"Truncate", TextOverflow::Truncate}});
    auto type = TypeRegistry::Register<Text>("Text");
    GraphicFields(type)
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("overflow", &Text::overflow)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize);
}

}  // namespace platform
