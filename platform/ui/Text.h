// A label: its text (optionally with rich-text tags), font, size in canvas units, colour, where in its
// rectangle it sits, and what happens to lines that do not fit: Wrap breaks them and lets the text run
// past the bottom; Overflow neither breaks nor cuts; Truncate breaks them and drops the lines that do
// not fit the height. With best fit, the size shrinks (down to `minFontSize`) until the text fits its
// rectangle, so a long translation stays inside the box its short one was drawn for. Its layout is kept
// until something it depends on changes.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class TextOverflow { Wrap = 0, Overflow = 1, Truncate = 2 };

HorizontalAlign HorizontalOf(TextAnchor a);
// 0 top, 0.5 middle, 1 bottom.
float VerticalOf(TextAnchor a);

class Text : public Graphic {
  public:
    static void Register();

    std::string text;
    std::string font = "DejaVuSans";
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow overflow = TextOverflow::Wrap;
    bool richText = true;
    float lineSpacing = 1;
    bool bestFit = false;
    float minFontSize = 10;

    // Laid out for a rectangle `width` pixels wide, with `pixelsPerUnit` pixels per canvas unit.
    const TextLayoutResult& Layout(float width, float pixelsPerUnit);
    // The same for a rectangle `height` pixels high too, which best fit needs.
    const TextLayoutResult& Layout(float width, float height, float pixelsPerUnit);
    // The size the last layout used, in canvas units: `fontSize`, or less after best fit.
    float LaidOutFontSize() const { return cache_.fittedSize; }
    // The text without its tags, and its styled stretches (as of the last layout).
    const std::string& PlainText() const { return cache_.plain; }
    const std::vector<TextSpan>& Spans() const { return cache_.spans; }
    // The size the text wants, in canvas units: its width unbroken, and its height when broken at
    // `width` canvas units.
    glm::vec2 PreferredSize(float width, glm::vec2 pixelScale);
    // How many times any label has been laid out since the program started: a frame that changes
    // nothing adds none.
    static uint64_t LayoutsMade() { return layoutsMade_; }

  private:
    // Derived from the settings; a copy starts empty.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        std::string source;
        bool rich = false;
        std::string plain;
        std::vector<TextSpan> spans;
        bool parsed = false;
        // What the layout was made for.
        std::string font;
        float fontPx = 0, scale = 0, width = 0, height = 0, lineSpacing = 0;
        bool bestFit = false;
        float minFontSize = 0, fittedSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        TextOverflow overflow = TextOverflow::Wrap;
        uint32_t metrics = 0;
        bool laidOut = false;
        TextLayoutResult layout;
        float unbroken = 0;  // pixels: the widest line with no breaking
    };
    void Parse();
    void LayOut(float fontPx, float width, float pixelsPerUnit);
    float MeasureUnbroken() const;
    Cache cache_;
    static inline uint64_t layoutsMade_ = 0;
};

}  // namespace platform
