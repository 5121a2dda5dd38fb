#include "platform/frontend/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>

#include "platform/frontend/Shaders.h"
#include "platform/frontend/Utf8.h"

namespace platform {
namespace {

// Out-of-range colours are clamped, as the cast to a byte would otherwise wrap; 0.5 rounds to 128.
uint8_t Byte(float v) {
    return uint8_t(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

UiDrawer::UiDrawer(const FontFace& font, const FontFace& bold, const UiAtlas& atlas)
    : font_(font),
      bold_(bold),
      atlas_(atlas),
      shader_("ui", shaders::kUiVertex, shaders::kUiFragment, {"uScreen", "uAtlas"}) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
    batches_.reserve(64);
    clips_.reserve(16);
}

UiDrawer::~UiDrawer() {
    Release(true);
}

bool UiDrawer::Create(GlFlavour flavour, std::string& error) {
    if (!shader_.Create(flavour, error)) return false;
    // The atlas pixels are handed over only while the texture holds none, so creating again after
    // a context loss uses those it kept.
    if (texture_.Pixels().empty()) texture_.SetPixels(atlas_.Width(), atlas_.Height(), atlas_.Pixels());
    texture_.Create();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so End can fill the index buffer without binding it
    // again. The GL_ARRAY_BUFFER binding is not remembered, and End sets it itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    // Normalised like the colour, so an edge of 128 arrives in the shader as 128 / 255, about
    // 0.502, the middle of the distance field.
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, edge)));
    glBindVertexArray(0);
    indexCapacity_ = 0;
    return true;
}

void UiDrawer::Release(bool contextAlive) {
    shader_.Release(contextAlive);
    texture_.Release(contextAlive);
    if (contextAlive && vao_) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
    }
    // The names are forgotten even when they could not be deleted; with vao_ at 0, End draws
    // nothing until the next Create.
    vao_ = vbo_ = ebo_ = 0;
}

void UiDrawer::Begin(int framebufferWidth, int framebufferHeight) {
    width_ = framebufferWidth;
    height_ = framebufferHeight;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
    // Opens the unclipped batch that the first quads are counted in.
    StartBatch();
}

void UiDrawer::StartBatch() {
    Batch b{indices_.size(), 0, !clips_.empty(), 0, 0, 0, 0};
    if (b.clipped) {
        const PixelRect& c = clips_.back();
        // The scissor box takes whole pixels, so it is rounded outwards: x 10.4 with width 5.2
        // ends at 15.6 and gives sx 10 and sw 6. No pixel touched by the clip is lost.
        b.sx = int(std::floor(c.x));
        b.sy = int(std::floor(c.y));
        b.sw = std::max(0, int(std::ceil(c.Right())) - b.sx);
        b.sh = std::max(0, int(std::ceil(c.Top())) - b.sy);
    }
    // A batch that received no quads is overwritten, so several clip changes in a row leave no
    // empty batches behind.
    if (!batches_.empty() && batches_.back().count == 0)
        batches_.back() = b;
    else
        batches_.push_back(b);
}

void UiDrawer::PushClip(const PixelRect& rect) {
    // Intersecting with the clip below it means a nested clip can only narrow the area, never
    // widen it.
    clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
    StartBatch();
}

void UiDrawer::PopClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    StartBatch();
}

void UiDrawer::SetClip(const PixelRect* rect) {
    // Asking for the clip already in force keeps the current batch, which saves a draw call.
    // Otherwise the whole stack is replaced, not just its top.
    bool same = rect ? clips_.size() == 1 && clips_[0].x == rect->x && clips_[0].y == rect->y &&
                           clips_[0].width == rect->width && clips_[0].height == rect->height
                     : clips_.empty();
    if (same) return;
    clips_.clear();
    if (rect) clips_.push_back(*rect);
    StartBatch();
}

void UiDrawer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                    uint8_t edge, float slant) {
    // Indices count from the start of the whole vertex array. Corners run from the bottom left
    // anticlockwise, so a quad whose first vertex is 4 gives the triangles 4, 5, 6 and 4, 6, 7.
    auto base = uint32_t(vertices_.size());
    uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    // v0 is the texture row of the top edge (y1); a slant moves the top edge right.
    vertices_.push_back({x0, y0, u0, v1, r, g, b, a, edge, {}});
    vertices_.push_back({x1, y0, u1, v1, r, g, b, a, edge, {}});
    vertices_.push_back({x1 + slant, y1, u1, v0, r, g, b, a, edge, {}});
    vertices_.push_back({x0 + slant, y1, u0, v0, r, g, b, a, edge, {}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    batches_.back().count += 6;
}

void UiDrawer::DrawRect(const PixelRect& rect, Color color) {
    if (rect.Empty() || color.a <= 0) return;
    const AtlasRect& s = atlas_.Solid();
    Quad(rect.x, rect.y, rect.Right(), rect.Top(), s.u0, s.vTop, s.u1, s.vBottom, color);
}

// Cuts the rectangle into a grid of 3 by 3 cells, with a quarter of the circle in each corner and
// its centre lines stretched between them. The circle's image reaches beyond its rim by 4 texels
// for a radius of 28, so radius 14 grows the grid by 2 pixels on each side; that puts the rim
// exactly on the rectangle's border and leaves room for the soft edge.
UiDrawer::RoundedGrid UiDrawer::Rounded(const PixelRect& rect, float radius) const {
    float pad = radius * float(UiAtlas::kCirclePad) / float(UiAtlas::kCircleRadius);
    const AtlasRect& c = atlas_.Circle();
    float um = (c.u0 + c.u1) / 2, vm = (c.vTop + c.vBottom) / 2;
    return {{rect.x - pad, rect.x + radius, rect.Right() - radius, rect.Right() + pad},
            {rect.y - pad, rect.y + radius, rect.Top() - radius, rect.Top() + pad},
            {c.u0, um, um, c.u1},
            {c.vBottom, vm, vm, c.vTop}};
}

void UiDrawer::DrawRoundedRect(const PixelRect& rect, float radius, Color color) {
    // Corners may not overlap: a 100 by 20 rectangle asked for radius 30 gets 10 and becomes a
    // pill.
    radius = std::min({radius, rect.width / 2, rect.height / 2});
    if (radius < 0.5f) return DrawRect(rect, color);
    if (rect.Empty() || color.a <= 0) return;
    const RoundedGrid g = Rounded(rect, radius);
    const auto& [xs, ys, us, vs] = g;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // In such a pill the middle row has no height, so its cells are left out.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j], color);
        }
}

// Takes its corners in the order bottom left, bottom right, top right, top left, the same as Quad,
// and GL blends the colours between them. The edge is fixed at 128, the shape's true outline.
void UiDrawer::QuadColors(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                          const Color (&corners)[4]) {
    auto base = uint32_t(vertices_.size());
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) {
        const Color& c = corners[i];
        vertices_.push_back(
            {xs[i], ys[i], us[i], vs[i], Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), 128, {}});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    batches_.back().count += 6;
}

void UiDrawer::DrawGradientRect(const PixelRect& rect, float radius, Color from, Color to, bool vertical) {
    // Skipped only when both ends are invisible, as a fade from or to transparent still shows.
    if (rect.Empty() || (from.a <= 0 && to.a <= 0)) return;
    radius = std::max(0.0f, std::min({radius, rect.width / 2, rect.height / 2}));
    // The gradient runs from the left, or from the bottom when vertical. The grid of a rounded
    // rectangle sticks out past its sides, where t falls outside 0 to 1, so it is clamped; the
    // rectangle cannot be empty here, so the division holds.
    auto at = [&](float x, float y) {
        float t = vertical ? (y - rect.y) / rect.height : (x - rect.x) / rect.width;
        return Color::Lerp(from, to, glm::clamp(t, 0.0f, 1.0f));
    };
    if (radius < 0.5f) {
        const AtlasRect& s = atlas_.Solid();
        float x1 = rect.Right(), y1 = rect.Top();
        QuadColors(rect.x, rect.y, x1, y1, s.u0, s.vTop, s.u1, s.vBottom,
                   {at(rect.x, rect.y), at(x1, rect.y), at(x1, y1), at(rect.x, y1)});
        return;
    }
    // The nine quads of DrawRoundedRect, each corner coloured where it stands.
    const RoundedGrid g = Rounded(rect, radius);
    const auto& [xs, ys, us, vs] = g;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            QuadColors(
                xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j],
                {at(xs[i], ys[j]), at(xs[i + 1], ys[j]), at(xs[i + 1], ys[j + 1]), at(xs[i], ys[j + 1])});
        }
}

void UiDrawer::Glyph(const FontFace& face, const FontGlyph& g, float x, float baseline, float size,
                     Color color, uint8_t edge, float slant) {
    if (g.bitmap.pixels.empty()) return;
    const AtlasRect& r = atlas_.GlyphRect(face, g);
    float y0 = baseline + g.bottom * size, y1 = baseline + g.top * size;
    // Slanting about the baseline: the bottom edge moves left as much as it is below it.
    float shift = slant * (y0 - baseline);
    Quad(x + g.left * size + shift, y0, x + g.right * size + shift, y1, r.u0, r.vTop, r.u1, r.vBottom, color,
         edge, slant * (y1 - y0));
}

void UiDrawer::DrawText(const GlyphLayout& layout) {
    float size = layout.Size();
    for (const PlacedGlyph& p : layout.Glyphs())
        Glyph(font_, *p.glyph, p.x, p.baseline, size, p.color, 128, 0);
}

void UiDrawer::DrawRun(std::string_view text, float x, float baseline, float size, Color color, bool bold,
                       bool italic) {
    if (font_.Glyphs().empty() || color.a <= 0) return;
    // Without a bold face of its own, bold is the regular face drawn thicker.
    const bool ownBold = bold && !bold_.Glyphs().empty();
    const FontFace& face = ownBold ? bold_ : font_;
    uint8_t edge = bold && !ownBold ? 104 : 128;
    float slant = italic ? 0.2f : 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i);
        if (cp == '\n' || cp == '\r') continue;
        const FontGlyph& g = face.Get(cp);
        Glyph(face, g, x, baseline, size, color, edge, slant);
        x += g.advance * size;
    }
}

void UiDrawer::DrawText(std::string_view text, float x, float baseline, float size, Color color) {
    GlyphStyle style;
    style.size = size;
    float ascent = font_.Ascent() * size;
    // The box's top, y plus height, comes to baseline + ascent, one ascent above the wanted
    // baseline. Its sides are made huge so that they do not limit ordinary text.
    scratch_.Layout(font_, GlyphRun{text, color}, {x, baseline + ascent - 1e4f, 1e6f, 1e4f}, style);
    DrawText(scratch_);
}

void UiDrawer::End() {
    // Reset before the early return, so the count is 0 for a frame that draws nothing.
    lastBatches_ = 0;
    if (indices_.empty() || !vao_) return;
    glViewport(0, 0, width_, height_);
    // The interface is flat and painted in order, so depth, culling and stencil would only hide
    // parts of it. These three stay off afterwards, and whoever draws next has to enable what it
    // needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    glUniform2f(shader_.Uniform(0), float(width_), float(height_));
    glUniform1i(shader_.Uniform(1), 0);
    texture_.Bind(0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // New storage each frame lets the driver keep the old contents for draws still under way
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL measures the scissor box from the bottom left in pixels, just as PixelRect does,
            // so no conversion is needed.
            glScissor(b.sx, b.sy, b.sw, b.sh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The offset is in bytes: a batch starting at index 12 begins at byte 48.
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstIndex * sizeof(uint32_t)));
        ++lastBatches_;
    }
    // The last batch may have been clipped; a scissor left on would also limit later clears and
    // draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace platform
