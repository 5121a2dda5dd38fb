/*
 * Works in two passes. Every character is first decoded and measured into a scratch list of
 * glyphs; a greedy loop then picks index ranges from that list, and addLine turns each range into
 * one line and its runs. The scratch list is one per thread and emptied at the start of a call, so
 * FontMetrics must not call LayOutText again on the same thread.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace platform {
namespace {

struct Glyph {
    uint32_t begin, end;
    uint32_t span;
    float advance;
    float size;
    bool space, newline;
};

// Kept between calls: laying out a label allocates only when it grows past its largest yet.
thread_local std::vector<Glyph> glyphs;

}  // namespace

// `at` must be inside the string, since the first byte is read unchecked. Each path moves `at` by
// at least one, so a loop over the text ends.
char32_t NextCodepoint(std::string_view s, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(at);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++at;
        return c;
    }
    // A stray continuation byte or a sequence cut off by the end costs one byte, so decoding
    // resumes at the next one.
    if (extra < 0 || at + size_t(extra) >= s.size()) {
        ++at;
        return U'\uFFFD';
    }
    char32_t cp = extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = byte(at + size_t(k));
        if ((n >> 6) != 2) {
            ++at;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (n & 0x3f);
    }
    at += size_t(extra) + 1;
    return cp;
}

void LayOutText(const TextLayoutInput& in, const FontMetrics& metrics, TextLayoutResult& out) {
    out.Clear();
    glyphs.clear();
    const std::vector<TextSpan>* spans = in.spans && !in.spans->empty() ? in.spans : nullptr;

    uint32_t spanIndex = 0;
    for (size_t at = 0; at < in.plain.size();) {
        uint32_t begin = uint32_t(at);
        char32_t c = NextCodepoint(in.plain, at);
        // Spans must be in text order. The last one is never left, so it also styles text past its
        // end.
        while (spans && spanIndex + 1 < spans->size() && (*spans)[spanIndex].end <= begin)
            ++spanIndex;
        float size = in.fontSize;
        bool bold = false;
        if (spans) {
            const TextSpan& sp = (*spans)[spanIndex];
            if (sp.size > 0) size = sp.size * in.sizeScale;
            bold = sp.bold;
        }
        bool newline = c == U'\n';
        float advance = newline || c == U'\r' ? 0.0f : metrics.Advance(in.font, c, size, bold);
        glyphs.push_back({begin, uint32_t(at), spanIndex, advance, size, c == U' ' || c == U'\t', newline});
    }

    auto addLine = [&](size_t from, size_t to) {  // glyphs [from, to)
        TextLine line;
        line.firstRun = uint32_t(out.runs.size());
        float maxSize = 0;
        float x = 0;
        size_t visibleEnd = to;
        // Trailing spaces stay in the runs but not in the width, so they don't push centred or
        // right-aligned text aside.
        while (visibleEnd > from && (glyphs[visibleEnd - 1].space || glyphs[visibleEnd - 1].newline))
            --visibleEnd;
        for (size_t i = from; i < visibleEnd; ++i)
            line.width += glyphs[i].advance;
        for (size_t i = from; i < to; ++i) {
            const Glyph& g = glyphs[i];
            if (g.newline) continue;
            maxSize = std::max(maxSize, g.size);
            if (out.runs.size() > line.firstRun && out.runs.back().span == g.span &&
                out.runs.back().size == g.size && out.runs.back().end == g.begin) {
                out.runs.back().end = g.end;
                out.runs.back().width += g.advance;
            } else {
                out.runs.push_back({g.begin, g.end, g.span, x, g.advance, g.size});
            }
            x += g.advance;
        }
        // A line holding only a newline has no sized glyph; the base size gives it height.
        if (maxSize == 0) maxSize = in.fontSize;
        float natural = metrics.LineHeight(in.font, maxSize);
        line.height = natural * in.lineSpacing;
        // Extra spacing goes half above the text: natural 20 at spacing 1.5 gives height 30 and
        // lowers the baseline by 5.
        line.baseline = metrics.Ascent(in.font, maxSize) + (line.height - natural) * 0.5f;
        line.runCount = uint32_t(out.runs.size()) - line.firstRun;
        float shift = in.align == HorizontalAlign::Center  ? (in.width - line.width) * 0.5f
                      : in.align == HorizontalAlign::Right ? in.width - line.width
                                                           : 0.0f;
        for (uint32_t r = line.firstRun; r < out.runs.size(); ++r)
            out.runs[r].x += shift;
        out.width = std::max(out.width, line.width);
        out.height += line.height;
        out.lines.push_back(line);
    };

    // Greedy breaking: at the last space that fits, or inside a word too long for a line of its own.
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float lineWidth = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.newline) {
            addLine(lineStart, i + 1);
            lineStart = i + 1, lastSpace = SIZE_MAX, lineWidth = 0;
            continue;
        }
        // Spaces never start a break, and a line takes at least one glyph however narrow the
        // width. With width 50 and advances of 10, "aaa bbb" breaks at the second b (60): "aaa" is
        // placed, and the first b is carried over.
        if (in.wrap && !g.space && i > lineStart && lineWidth + g.advance > in.width + 0.001f) {
            // A space that opens the line doesn't count, or breaking there would add an empty
            // line.
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                addLine(lineStart, lastSpace);
                lineStart = lastSpace + 1;
                while (lineStart < i && glyphs[lineStart].space)
                    ++lineStart;
            } else {
                addLine(lineStart, i);
                lineStart = i;
            }
            lastSpace = SIZE_MAX;
            lineWidth = 0;
            for (size_t k = lineStart; k < i; ++k)
                lineWidth += glyphs[k].advance;
        }
        if (g.space) lastSpace = i;
        lineWidth += g.advance;
    }
    // Text ending in a newline gets a last empty line; empty text gets no lines.
    if (lineStart < glyphs.size() || (!glyphs.empty() && glyphs.back().newline))
        addLine(lineStart, glyphs.size());
}

}  // namespace platform
