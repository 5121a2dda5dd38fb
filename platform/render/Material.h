// A material: the shader it is drawn with (by name), named colour and float properties ("_Color",
// "_Glossiness" ...) and the picture it shows. Loaded from ".mat" files, where the resource cache shares
// one copy among all renderers, or made in code. A renderer that is recoloured gets its own copy.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Resource.h"

namespace platform {

class Material : public Resource {
  public:
    // Makes ".mat" files loadable.
    static void Register();

    static constexpr const char* kExtension = ".mat";
    static constexpr const char* kMainColor = "_Color";

    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}

    // The name given in code or to a copy, else the file's name.
    const std::string& Name() const { return name_.empty() ? Resource::Name() : name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    // Colours: absent ones read white, as an untinted material would draw.
    Color GetColor(std::string_view property = kMainColor) const;
    void SetColor(Color color) { SetColor(kMainColor, color); }
    void SetColor(std::string_view property, Color color);
    bool HasColor(std::string_view property) const;
    const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }
    // Many at once, as a file gives them: one pass however many there are (a later one of the same
    // name wins, as one at a time would).
    void SetColors(std::vector<std::pair<std::string, Color>> properties);

    // Floats: absent ones read 0.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;
    const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }
    void SetFloats(std::vector<std::pair<std::string, float>> properties);

    // The picture's resource path; empty for none.
    const std::string& Texture() const { return texture_; }
    void SetTexture(std::string texture) { texture_ = std::move(texture); }

    // Whether this is a renderer's own copy rather than a shared material.
    bool IsInstance() const { return instance_; }
    // A renderer's own copy of `shared`, named "<name> (Instance)".
    static Material InstanceOf(const Material& shared);

  private:
    std::string name_;
    std::string shader_ = "Standard";
    std::string texture_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    bool instance_ = false;
};

}  // namespace platform
