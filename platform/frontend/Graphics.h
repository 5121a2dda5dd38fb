// Everything the front end draws with, in one place: the meshes, the world and UI drawing layers, the
// UI font and its atlas. Every GL object can be dropped and made again from the CPU-side copies, as a
// lost context (a phone going to the background) requires.
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/frontend/FontFace.h"
#include "platform/frontend/Gl.h"
#include "platform/frontend/MeshStore.h"
#include "platform/frontend/UiAtlas.h"
#include "platform/frontend/UiDrawer.h"
#include "platform/frontend/WorldDrawer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/WorldBend.h"

namespace platform {

class Graphics {
  public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Loads the font (CPU only), and its bold face from "DejaVuSans-Bold.ttf" beside it when that is
    // there; can run before there is a context.
    bool LoadFont(const std::filesystem::path& file, std::string& error);
    // Makes every GL object; needs a current context with loaded entry points.
    bool Create(GlFlavour flavour, std::string& error);
    // Drops every GL object (deleting them when the context still lives) and makes them again.
    bool RecreateAll(bool contextLost, std::string& error);
    // Deletes the GL objects; call while the context is still current.
    void Release();
    bool Created() const { return created_; }

    MeshStore& Meshes() { return meshes_; }
    // The render model's built-in mesh, uploaded on first use; 0 for None.
    MeshId Primitive(PrimitiveType type);
    // A unit box cut into cells (powers of two up to kMaxBendCells) for the world bend; the plain box
    // for one cell each way.
    MeshId CutBox(glm::ivec3 cells);
    WorldDrawer& World() { return world_; }
    UiDrawer& Ui() { return ui_; }
    const FontFace& GetFont() const { return font_; }
    // Empty (no glyphs) when the bold file was missing or bad.
    const FontFace& GetBoldFont() const { return bold_; }

    // The frame drawn so far as RGBA rows, bottom row first.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    // GL errors raised since the last call, as text; empty when none.
    static std::string TakeErrors();

  private:
    FontFace font_, bold_;
    UiAtlas atlas_;
    bool atlasBuilt_ = false;
    MeshStore meshes_;
    WorldDrawer world_;
    UiDrawer ui_;
    MeshId primitives_[kPrimitiveCount] = {};
    static constexpr int kCutSizes = std::bit_width(unsigned(kMaxBendCells));  // 1, 2, 4 ... max
    MeshId cutBoxes_[kCutSizes][kCutSizes][kCutSizes] = {};
    GlFlavour flavour_ = GlFlavour::Core33;
    bool created_ = false;
};

}  // namespace platform
