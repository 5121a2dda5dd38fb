// The 2D drawing layer for the UI: solid and rounded rectangles, text, and clipping to rectangles
// (masks). Everything is batched into one vertex buffer over one distance-field atlas and drawn at
// End, over whatever the world drawing left in the frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/frontend/GlTexture.h"
#include "platform/frontend/GlyphLayout.h"
#include "platform/frontend/PixelRect.h"
#include "platform/frontend/ShaderProgram.h"
#include "platform/frontend/UiAtlas.h"

namespace platform {

class UiDrawer {
  public:
    // Bold runs draw from `bold` when it has loaded, else from `font` with a thicker outline.
    UiDrawer(const FontFace& font, const FontFace& bold, const UiAtlas& atlas);
    ~UiDrawer();

    bool Create(GlFlavour flavour, std::string& error);
    void Release(bool contextAlive);

    void Begin(int framebufferWidth, int framebufferHeight);
    void DrawRect(const PixelRect& rect, Color color);
    // A rectangle with rounded corners of `radius` pixels (the sliced look of buttons and panels).
    void DrawRoundedRect(const PixelRect& rect, float radius, Color color);
    // The same shape shading from `from` at the left (bottom, when vertical) to `to` at the right (top).
    void DrawGradientRect(const PixelRect& rect, float radius, Color from, Color to, bool vertical);
    void DrawText(const GlyphLayout& layout);
    // One line at a baseline position, kerned, for overlays that do no layout.
    void DrawText(std::string_view text, float x, float baseline, float size, Color color);
    // A run placed by someone else's layout: advances only, so it lands where that layout measured it.
    // Bold draws from the bold face with its advances (which the layout's metrics measure too); italic
    // slants the outline.
    void DrawRun(std::string_view text, float x, float baseline, float size, Color color, bool bold = false,
                 bool italic = false);
    // Clip what follows to the rectangle, within any clip already pushed.
    void PushClip(const PixelRect& rect);
    void PopClip();
    // Clip what follows to exactly this rectangle (null: no clip), whatever was pushed before.
    void SetClip(const PixelRect* rect);
    void End();

    const FontFace& GetFont() const { return font_; }
    int LastBatchCount() const { return lastBatches_; }

  private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        uint8_t edge, unused[3];  // the distance value of the outline: lower is bolder
    };
    struct Batch {
        size_t firstIndex, count;
        bool clipped;
        int sx, sy, sw, sh;
    };
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
              uint8_t edge = 128, float slant = 0);
    // Corner colours: bottom left, bottom right, top right, top left.
    // The three-by-three grid of a rounded rectangle over the atlas circle: corners from its quarters,
    // edges and middle from its centre lines; us and vs are its texture columns and rows (y going up).
    struct RoundedGrid {
        float xs[4], ys[4], us[4], vs[4];
    };
    RoundedGrid Rounded(const PixelRect& rect, float radius) const;
    void QuadColors(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                    const Color (&corners)[4]);
    void Glyph(const FontFace& face, const FontGlyph& g, float x, float baseline, float size, Color color,
               uint8_t edge, float slant);
    void StartBatch();

    const FontFace& font_;
    const FontFace& bold_;
    const UiAtlas& atlas_;
    ShaderProgram shader_;
    GlTexture texture_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    size_t indexCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    std::vector<PixelRect> clips_;
    int width_ = 0, height_ = 0;
    int lastBatches_ = 0;
    GlyphLayout scratch_;
};

}  // namespace platform
