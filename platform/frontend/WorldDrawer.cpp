#include "platform/frontend/WorldDrawer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace platform {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uBend;    // x, y: bend per square metre; z: pivot z; w: 1 when bending
uniform vec4 uShadow;  // xyz: light direction; w: 1 in the shadow pass
uniform float uShadowPlane;
out vec3 vNormal;
out float vDepth;
out float vHeight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vHeight = world.y - uShadowPlane;
    if (uShadow.w > 0.5) {
        // Slide the vertex along the light onto the ground, just above it.
        world.xyz -= uShadow.xyz * ((world.y - uShadowPlane) / uShadow.y);
        world.y = uShadowPlane + 0.02;
    }
    float d = world.z - uBend.z;
    world.xy += uBend.xy * (d * d * uBend.w);
    vec4 viewPosition = uView * world;
    vDepth = viewPosition.z;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uProjection * viewPosition;
}
)";

const char* kFragment = R"(
in vec3 vNormal;
in float vDepth;
in float vHeight;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end; end <= start: no fog
uniform float uShadowPass;
uniform float uUnlit;
layout(location = 0) out vec4 fragColor;
void main() {
    float fog = uFog.y > uFog.x ? clamp((vDepth - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    if (uShadowPass > 0.5) {
        // What lies on the ground (the road itself) casts nothing onto it.
        if (vHeight < 0.05) discard;
        fragColor = vec4(0.0, 0.0, 0.0, uColor.a * (1.0 - fog));
        return;
    }
    float lambert = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 lit = uUnlit > 0.5 ? uColor.rgb : uColor.rgb * (uAmbient + uLightColor * lambert);
    fragColor = vec4(mix(lit, uFogColor, fog), uColor.a);
}
)";

enum Uniforms {
    kModel,
    kNormalMatrix,
    kView,
    kProjection,
    kBend,
    kShadow,
    kShadowPlane,
    kColor,
    kLightDirection,
    kLightColor,
    kAmbient,
    kFogColor,
    kFog,
    kShadowPass,
    kUnlit
};

}  // namespace

WorldDrawer::WorldDrawer(MeshStore& meshes)
    : meshes_(meshes),
      shader_(
          "world", kVertex, kFragment,
          {"uModel", "uNormalMatrix", "uView", "uProjection", "uBend", "uShadow", "uShadowPlane", "uColor",
           "uLightDirection", "uLightColor", "uAmbient", "uFogColor", "uFog", "uShadowPass", "uUnlit"}) {
    opaque_.reserve(1024);
    translucent_.reserve(256);
}

bool WorldDrawer::Create(GlFlavour flavour, std::string& error) {
    return shader_.Create(flavour, error);
}

void WorldDrawer::Release(bool contextAlive) {
    shader_.Release(contextAlive);
}

void WorldDrawer::Begin(const DrawView& view, int framebufferWidth, int framebufferHeight) {
    view_ = view;
    width_ = framebufferWidth;
    height_ = framebufferHeight;
    opaque_.clear();
    translucent_.clear();
    begun_ = true;
}

void WorldDrawer::DrawMesh(MeshId mesh, const glm::mat4& world, Color color, bool castShadow, bool unlit) {
    if (!begun_ || mesh == 0 || color.a <= 0) return;
    float depth = (view_.view * world[3]).z;
    (color.a < 1 ? translucent_ : opaque_).push_back({mesh, castShadow, unlit, depth, color, world});
}

void WorldDrawer::End() {
    if (!begun_) return;
    begun_ = false;
    stats_ = {};
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    if (view_.clear) {
        Color c = view_.clearColor;
        glClearColor(c.r, c.g, c.b, 1);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view_.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    glClear(clear);
    if (opaque_.empty() && translucent_.empty()) return;

    shader_.Use();
    glUniformMatrix4fv(shader_.Uniform(kView), 1, GL_FALSE, glm::value_ptr(view_.view));
    glUniformMatrix4fv(shader_.Uniform(kProjection), 1, GL_FALSE, glm::value_ptr(view_.projection));
    const DrawBend& b = view_.bend;
    glUniform4f(shader_.Uniform(kBend), b.x, b.y, b.pivotZ, b.enabled ? 1.0f : 0.0f);
    const DrawLight& l = view_.light;
    glm::vec3 dir = glm::length(l.direction) > 0 ? glm::normalize(l.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(shader_.Uniform(kLightDirection), 1, glm::value_ptr(dir));
    glUniform3f(shader_.Uniform(kLightColor), l.color.r * l.intensity, l.color.g * l.intensity,
                l.color.b * l.intensity);
    glUniform3f(shader_.Uniform(kAmbient), l.ambient.r, l.ambient.g, l.ambient.b);
    const DrawFog& f = view_.fog;
    glUniform3f(shader_.Uniform(kFogColor), f.color.r, f.color.g, f.color.b);
    glUniform2f(shader_.Uniform(kFog), f.start, f.enabled ? f.end : f.start);
    glUniform1f(shader_.Uniform(kShadowPlane), l.shadowPlaneY);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // View space is left-handed (x right, y up, z ahead), so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    std::sort(opaque_.begin(), opaque_.end(), [](const Item& x, const Item& y) { return x.mesh < y.mesh; });
    glUniform4f(shader_.Uniform(kShadow), dir.x, dir.y, dir.z, 0);
    glUniform1f(shader_.Uniform(kShadowPass), 0);
    DrawItems(opaque_, false);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (l.shadows && dir.y < -0.05f && l.shadowStrength > 0) {
        // Each pixel is darkened once however many flattened casters cover it.
        glDisable(GL_CULL_FACE);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -1);
        glUniform4f(shader_.Uniform(kShadow), dir.x, dir.y, dir.z, 1);
        glUniform1f(shader_.Uniform(kShadowPass), 1);
        DrawItems(opaque_, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_CULL_FACE);
        glUniform4f(shader_.Uniform(kShadow), dir.x, dir.y, dir.z, 0);
        glUniform1f(shader_.Uniform(kShadowPass), 0);
    }

    std::sort(translucent_.begin(), translucent_.end(),
              [](const Item& x, const Item& y) { return x.depth > y.depth; });
    DrawItems(translucent_, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void WorldDrawer::DrawItems(const std::vector<Item>& items, bool shadowPass) {
    MeshId bound = 0;
    GLsizei count = 0;
    float strength = view_.light.shadowStrength;
    bool mirrored = false;
    int unlit = -1;
    for (const Item& item : items) {
        if (shadowPass && !item.castShadow) continue;
        glm::mat3 linear(item.world);
        float det = glm::determinant(linear);
        if (det == 0 || !std::isfinite(det)) continue;  // squashed flat: nothing to see
        if ((det < 0) != mirrored) {
            mirrored = det < 0;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        if (item.mesh != bound) {
            bound = item.mesh;
            count = meshes_.Bind(bound);
        }
        if (count == 0) continue;
        glUniformMatrix4fv(shader_.Uniform(kModel), 1, GL_FALSE, glm::value_ptr(item.world));
        if (shadowPass) {
            glUniform4f(shader_.Uniform(kColor), 0, 0, 0, strength);
            ++stats_.shadowDraws;
        } else {
            glm::mat3 normal = glm::inverseTranspose(linear);
            glUniformMatrix3fv(shader_.Uniform(kNormalMatrix), 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4f(shader_.Uniform(kColor), item.color.r, item.color.g, item.color.b, item.color.a);
            if (int(item.unlit) != unlit) {
                unlit = int(item.unlit);
                glUniform1f(shader_.Uniform(kUnlit), float(unlit));
            }
            ++stats_.draws;
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    if (mirrored) glFrontFace(GL_CW);
}

}  // namespace platform
