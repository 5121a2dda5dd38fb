// Draws a mesh (a built-in primitive or a named mesh) with one or more materials. The materials of the
// data file are shared with every renderer that names them; the first call of Materials() (or a colour
// change) gives this renderer its own copies, so recolouring one object leaves the others alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

// A colour setting that may be left out.
struct ColorSetting {
    Color value;
    bool set = false;
};

template <>
struct FieldCodec<ColorSetting> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, ColorSetting& out, LoadContext& ctx) {
        out.set = ReadColor(j, out.value, ctx);
        return out.set;
    }
};

class MeshRenderer : public Behaviour {
  public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);  // a copy keeps the original's own materials, copied
    MeshRenderer& operator=(const MeshRenderer&) = delete;
    ~MeshRenderer() override;

    bool castShadows = true;
    bool receiveShadows = true;

    // A primitive's name ("box", "sphere" ...) or the name of a mesh the front end knows.
    const std::string& MeshName() const { return mesh_; }
    void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }
    void SetMesh(PrimitiveType type) { mesh_ = PrimitiveName(type); }
    // None when the mesh is not a primitive.
    PrimitiveType Primitive() const;

    const std::vector<platform::Material*>& SharedMaterials() const { return shared_; }
    platform::Material* SharedMaterial() const { return shared_.empty() ? nullptr : shared_[0]; }
    // Replaces the shared materials and drops this renderer's own copies. The caller keeps them alive.
    void SetSharedMaterials(std::vector<platform::Material*> materials);
    void SetSharedMaterial(platform::Material* material) { SetSharedMaterials({material}); }

    // This renderer's own copies, made on first use (one default material when it has none).
    const std::vector<platform::Material*>& Materials();
    platform::Material* Material() { return Materials()[0]; }
    bool HasOwnMaterials() const { return !own_.empty(); }
    // Sets "_Color" of the first own material.
    void SetColor(Color color) { Material()->SetColor(color); }
    Color GetColor() const;

    // What is drawn: the own copies once made, else the shared materials (possibly none).
    const std::vector<platform::Material*>& DrawnMaterials() const {
        return own_.empty() ? shared_ : ownView_;
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Register();

  private:
    friend class RenderSystem;
    void MakeOwn();

    std::string mesh_ = "box";
    std::vector<platform::Material*> shared_;
    std::vector<std::unique_ptr<platform::Material>> own_;
    std::vector<platform::Material*> ownView_;
    ColorSetting color_;
    size_t systemIndex_ = 0;
};

}  // namespace platform
