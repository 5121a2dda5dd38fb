#include "platform/frontend/Graphics.h"

#include <fmt/format.h>
#include <bit>

#include "platform/core/Log.h"
#include "platform/frontend/MeshBuffers.h"

namespace platform {

Graphics::Graphics() : world_(meshes_), ui_(font_, bold_, atlas_) {}

Graphics::~Graphics() {
    Release();
}

bool Graphics::LoadFont(const std::filesystem::path& file, std::string& error) {
    atlasBuilt_ = false;
    if (!font_.Load(file, error)) return false;
    std::filesystem::path boldFile = file.parent_path() / "DejaVuSans-Bold.ttf";
    std::error_code ec;
    std::string boldError;
    if (std::filesystem::exists(boldFile, ec) && !bold_.Load(boldFile, boldError))
        Log::Warning("The bold face \"{}\" did not load ({}): bold text is drawn thicker instead",
                     boldFile.string(), boldError);
    return true;
}

bool Graphics::Create(GlFlavour flavour, std::string& error) {
    if (font_.Glyphs().empty()) {
        error = "no UI font loaded";
        return false;
    }
    // Packed here rather than at loading, so that the font's bitmaps bake while the window opens.
    if (!atlasBuilt_ && !atlas_.Build(font_, error, &bold_)) return false;
    atlasBuilt_ = true;
    flavour_ = flavour;
    meshes_.CreateAll();
    if (!world_.Create(flavour, error) || !ui_.Create(flavour, error)) return false;
    std::string gl = TakeErrors();
    if (!gl.empty()) {
        error = "GL errors while creating the drawing objects: " + gl;
        return false;
    }
    created_ = true;
    return true;
}

bool Graphics::RecreateAll(bool contextLost, std::string& error) {
    // After a lost context the old GL names mean nothing, so they are forgotten rather than
    // deleted.
    bool alive = !contextLost && created_;
    world_.Release(alive);
    ui_.Release(alive);
    meshes_.ReleaseAll(alive);
    created_ = false;
    return Create(flavour_, error);
}

void Graphics::Release() {
    if (!created_) return;
    world_.Release(true);
    ui_.Release(true);
    meshes_.ReleaseAll(true);
    created_ = false;
}

MeshId Graphics::Primitive(PrimitiveType type) {
    auto index = size_t(type);
    if (type == PrimitiveType::None || index >= std::size(primitives_)) return 0;
    MeshId& id = primitives_[index];
    if (!id) id = meshes_.Add(ToMeshBuffers(platform::Primitive(type)));
    return id;
}

// Each slot index is the power of two: 1, 2 and 4 cells give 0, 1 and 2. A count such as 3, or one
// out of range, returns 0.
MeshId Graphics::CutBox(glm::ivec3 cells) {
    if (cells == glm::ivec3(1)) return Primitive(PrimitiveType::Box);
    int index[3];
    for (int k = 0; k < 3; ++k) {
        if (cells[k] < 1 || cells[k] > kMaxBendCells || !std::has_single_bit(unsigned(cells[k]))) return 0;
        index[k] = std::bit_width(unsigned(cells[k])) - 1;
    }
    MeshId& id = cutBoxes_[index[0]][index[1]][index[2]];
    if (!id) id = meshes_.Add(ToMeshBuffers(BuildBox(cells)));
    return id;
}

std::vector<uint8_t> Graphics::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::string Graphics::TakeErrors() {
    std::string out;
    // The cap ends the loop even if glGetError keeps reporting an error, as it may without a
    // working context.
    for (int i = 0; i < 16; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        out += fmt::format("{}0x{:04X}", out.empty() ? "" : ", ", unsigned(e));
    }
    return out;
}

}  // namespace platform
