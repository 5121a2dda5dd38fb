// One distance-field image holding every glyph of the UI font (and of its bold face) plus the shapes
// rectangles are drawn with (a solid block and a circle for rounded corners), so the whole UI draws from one
// texture.
#pragma once

#include <string>
#include <vector>

#include "platform/frontend/FontFace.h"

namespace platform {

// Texture coordinates; vTop is the image row of the shape's top edge.
struct AtlasRect {
    float u0 = 0, vTop = 0, u1 = 0, vBottom = 0;
};

class UiAtlas {
  public:
    // The circle: kCircleSize texels square, radius kCircleRadius, fading over kCirclePad texels.
    static constexpr int kCircleSize = 64, kCirclePad = 4, kCircleRadius = kCircleSize / 2 - kCirclePad;

    // `bold` may be null, or a face that did not load: bold is then drawn from the regular face.
    bool Build(const FontFace& font, std::string& error, const FontFace* bold = nullptr);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t> TakePixels() { return std::move(pixels_); }

    const AtlasRect& GlyphRect(const FontFace& font, const FontGlyph& glyph) const {
        const std::vector<AtlasRect>& rects = &font == bold_ ? boldGlyphs_ : glyphs_;
        return rects[size_t(&glyph - font.Glyphs().data())];
    }
    const AtlasRect& Solid() const { return solid_; }
    const AtlasRect& Circle() const { return circle_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<AtlasRect> glyphs_, boldGlyphs_;
    const FontFace* bold_ = nullptr;
    AtlasRect solid_, circle_;
};

}  // namespace platform
