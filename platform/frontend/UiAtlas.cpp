#include "platform/frontend/UiAtlas.h"

#include <stb/stb_rect_pack.h>

#include <cmath>

namespace platform {
namespace {

constexpr int kGap = 1;  // texels between shapes so filtering never reads a neighbour
constexpr int kSolidSize = 8;

// The value falls from 1 to 0 across the rim and is 0.5 on it. With radius 28 and pad 4, a
// distance of 24 gives 1, 28 gives 0.5 and 32, the image's border, gives 0.
FontBitmap CircleBitmap() {
    FontBitmap b;
    b.width = b.height = UiAtlas::kCircleSize;
    b.pixels.resize(size_t(b.width * b.height));
    float centre = UiAtlas::kCircleSize / 2.0f;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            float dist = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
            float v = 0.5f + (float(UiAtlas::kCircleRadius) - dist) / (2.0f * UiAtlas::kCirclePad);
            v = v < 0 ? 0 : v > 1 ? 1 : v;
            b.pixels[size_t(y * b.width + x)] = uint8_t(std::lround(v * 255));
        }
    return b;
}

}  // namespace

bool UiAtlas::Build(const FontFace& font, std::string& error, const FontFace* bold) {
    const auto& glyphs = font.Glyphs();
    static const std::vector<FontGlyph> none;
    bold_ = bold && !bold->Glyphs().empty() ? bold : nullptr;
    const auto& boldGlyphs = bold_ ? bold_->Glyphs() : none;
    FontBitmap solid;
    solid.width = solid.height = kSolidSize;
    solid.pixels.assign(size_t(kSolidSize * kSolidSize), 255);
    FontBitmap circle = CircleBitmap();

    std::vector<const FontBitmap*> bitmaps;
    for (const FontGlyph& g : glyphs)
        bitmaps.push_back(&g.bitmap);
    for (const FontGlyph& g : boldGlyphs)
        bitmaps.push_back(&g.bitmap);
    bitmaps.push_back(&solid);
    bitmaps.push_back(&circle);

    std::vector<stbrp_rect> rects(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        rects[i].id = int(i);
        rects[i].w = bitmaps[i]->width ? bitmaps[i]->width + kGap : 0;
        rects[i].h = bitmaps[i]->height ? bitmaps[i]->height + kGap : 0;
    }
    for (int size = 512; size <= 4096; size *= 2) {
        std::vector<stbrp_node> nodes(static_cast<size_t>(size));
        stbrp_context ctx;
        stbrp_init_target(&ctx, size - kGap, size - kGap, nodes.data(), int(nodes.size()));
        if (!stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) continue;
        width_ = height_ = size;
        pixels_.assign(size_t(size) * size_t(size), 0);
        glyphs_.assign(glyphs.size(), AtlasRect{});
        boldGlyphs_.assign(boldGlyphs.size(), AtlasRect{});
        for (size_t i = 0; i < rects.size(); ++i) {
            const FontBitmap& b = *bitmaps[i];
            int x0 = rects[i].x + kGap, y0 = rects[i].y + kGap;
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x)
                    pixels_[size_t(y0 + y) * size_t(size) + size_t(x0 + x)] =
                        b.pixels[size_t(y * b.width + x)];
            AtlasRect r{float(x0) / float(size), float(y0) / float(size), float(x0 + b.width) / float(size),
                        float(y0 + b.height) / float(size)};
            if (i < glyphs.size())
                glyphs_[i] = r;
            else if (i < glyphs.size() + boldGlyphs.size())
                boldGlyphs_[i - glyphs.size()] = r;
            else if (&b == &solid)
                // Sample the block's middle only, so its edges never blend with the gap.
                solid_ = {r.u0 + 2.0f / float(size), r.vTop + 2.0f / float(size), r.u1 - 2.0f / float(size),
                          r.vBottom - 2.0f / float(size)};
            else
                circle_ = r;
        }
        return true;
    }
    error = "the UI font's glyphs do not fit a 4096 texel atlas";
    return false;
}

}  // namespace platform
