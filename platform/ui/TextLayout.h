// Breaks a styled text into lines for a given width and places its runs, in pixels. The vertical
// placement (alignment, lines cut off by a short rectangle) is left to the reader of the result, so a
// label that only changes height does not lay out again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/RichText.h"

namespace platform {

enum class HorizontalAlign { Left, Center, Right };

struct TextLayoutInput {
    std::string_view plain;
    const std::vector<TextSpan>* spans = nullptr;  // covering `plain`; none: one plain span
    std::string_view font;
    float fontSize = 14;  // pixels
    float sizeScale = 1;  // pixels per unit of a <size=N> tag
    float width = 0;      // of the rectangle, for wrapping and alignment
    bool wrap = true;
    HorizontalAlign align = HorizontalAlign::Left;
    float lineSpacing = 1;
};

// A piece of one line in one style: bytes [begin, end) of the plain text.
struct LaidRun {
    uint32_t begin = 0, end = 0;
    uint32_t span = 0;  // index into the spans; 0 when there are none
    float x = 0;        // from the rectangle's left edge
    float width = 0;
    float size = 0;  // pixels
};

struct TextLine {
    uint32_t firstRun = 0, runCount = 0;
    float width = 0;     // without trailing spaces
    float height = 0;    // line spacing included
    float baseline = 0;  // from the top of the line
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    std::vector<LaidRun> runs;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
    void Clear() {
        lines.clear();
        runs.clear();
        width = height = 0;
    }
};

void LayOutText(const TextLayoutInput& in, const FontMetrics& metrics, TextLayoutResult& out);

// Decodes one UTF-8 character at `at` and moves past it; a broken byte reads as U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& at);

}  // namespace platform
