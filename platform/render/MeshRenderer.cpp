#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderSystem.h"

namespace platform {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      mesh_(other.mesh_),
      shared_(other.shared_),
      color_(other.color_) {
    for (auto& m : other.own_) {
        // Plain copies keep their names and colours; the view must point at these, not at the
        // original's materials.
        own_.push_back(std::make_unique<platform::Material>(*m));
        ownView_.push_back(own_.back().get());
    }
}

MeshRenderer::~MeshRenderer() = default;

PrimitiveType MeshRenderer::Primitive() const {
    // Stays None for other mesh names, as PrimitiveFromName leaves it untouched when it fails.
    PrimitiveType type = PrimitiveType::None;
    PrimitiveFromName(mesh_, type);
    return type;
}

void MeshRenderer::SetSharedMaterials(std::vector<platform::Material*> materials) {
    // MakeOwn and GetColor dereference the entries without a check.
    std::erase(materials, nullptr);
    shared_ = std::move(materials);
    own_.clear();
    ownView_.clear();
}

void MeshRenderer::MakeOwn() {
    if (!own_.empty()) return;
    if (shared_.empty()) {
        own_.push_back(
            std::make_unique<platform::Material>(platform::Material::InstanceOf(platform::Material())));
        own_.back()->SetName("Default (Instance)");
    }
    for (platform::Material* m : shared_)
        own_.push_back(std::make_unique<platform::Material>(platform::Material::InstanceOf(*m)));
    for (auto& m : own_)
        ownView_.push_back(m.get());
    // Applied once, when the copies are made, so later SetColor calls are kept.
    if (color_.set) own_[0]->SetColor(color_.value);
}

const std::vector<platform::Material*>& MeshRenderer::Materials() {
    MakeOwn();
    return ownView_;
}

Color MeshRenderer::GetColor() const {
    if (!own_.empty()) return own_[0]->GetColor();
    if (color_.set) return color_.value;
    return shared_.empty() ? Color::White() : shared_[0]->GetColor();
}

void MeshRenderer::OnCreate() {
    // Without copies the shared materials are drawn, which lack the colour setting.
    if (color_.set) MakeOwn();
}

void MeshRenderer::OnEnable() {
    Object().GetEngine().System<RenderSystem>().Add(this);
}

void MeshRenderer::OnDisable() {
    Object().GetEngine().System<RenderSystem>().Remove(this);
}

void MeshRenderer::Register() {
    TypeRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh_)
        .Field("materials", &MeshRenderer::shared_)
        .Field("color", &MeshRenderer::color_)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace platform
