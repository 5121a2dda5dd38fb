// A light: a directional light shining along its object's +z, or a point light at its object's position
// reaching `range`; colour, intensity and how it casts shadows.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/NamedEnum.h"

namespace platform {

enum class LightType { Directional = 0, Point = 1 };
enum class ShadowMode { None = 0, Hard = 1, Soft = 2 };

template <>
struct FieldCodec<LightType> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, LightType& out, LoadContext& ctx) {
        return ReadNamedEnum(j, out, {{"directional", LightType::Directional}, {"point", LightType::Point}},
                             ctx);
    }
};

template <>
struct FieldCodec<ShadowMode> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, ShadowMode& out, LoadContext& ctx) {
        return ReadNamedEnum(
            j, out, {{"none", ShadowMode::None}, {"hard", ShadowMode::Hard}, {"soft", ShadowMode::Soft}},
            ctx);
    }
};

class Light : public Behaviour {
  public:
    static void Register();

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;  // point lights only
    ShadowMode shadows = ShadowMode::None;
    float shadowStrength = 1;
    // How far from the camera shadows are drawn, fading out over the last quarter; 0: as far as the
    // view goes. Far shadows are a few pixels each and cost as much to flatten as near ones.
    float shadowDistance = 0;

    bool CastsShadows() const { return shadows != ShadowMode::None; }
    // The way the light travels (directional) in world space.
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
