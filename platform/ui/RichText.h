// The rich-text tags of labels and log lines: <color=name>, <color=#RRGGBB>, <color=#RRGGBBAA>, <b>, <i>
// and <size=N>, each closed by its </...> tag. A tag that is unknown, malformed or closes nothing stays
// in the text as it was written; one left open lasts to the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

// A stretch of the plain text [begin, end) in bytes, with the style the tags gave it.
struct TextSpan {
    uint32_t begin = 0, end = 0;
    Color color;
    bool hasColor = false;  // false: the label's own colour
    float size = 0;         // 0: the label's own size
    bool bold = false;
    bool italic = false;
};

// Fills `plain` with the text without its tags and `spans` with its styled stretches, in order, covering
// all of it; neighbours always differ in style. Both are cleared first.
void ParseRichText(std::string_view source, std::string& plain, std::vector<TextSpan>& spans);

// A colour name (red, green, blue, yellow, orange, white, black, grey/gray, cyan, magenta, purple, brown
// and the other common web colour names) or "#RRGGBB" / "#RRGGBBAA"; case does not matter.
bool ParseColor(std::string_view text, Color& out);

}  // namespace platform
