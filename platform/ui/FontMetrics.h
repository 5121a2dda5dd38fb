// How wide characters are and how tall lines are, for laying out texts. The default is a rough
// fixed-advance font; the front end installs the metrics of its real glyphs.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Sizes are in pixels.
    virtual float Advance(std::string_view font, char32_t c, float size, bool bold) const;
    virtual float LineHeight(std::string_view font, float size) const;
    // From the top of a line to its baseline.
    virtual float Ascent(std::string_view font, float size) const;

    static const FontMetrics& Current();
    // nullptr goes back to the default. The metrics must outlive their use; texts lay out again.
    static void SetCurrent(const FontMetrics* metrics);
    // Changes whenever the metrics are replaced, so cached layouts know to redo themselves.
    static uint32_t Version();
};

}  // namespace platform
