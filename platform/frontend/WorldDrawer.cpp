#include "platform/frontend/WorldDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#if !defined(__EMSCRIPTEN__)
#include <SDL.h>
#endif

#include "platform/frontend/Shaders.h"

namespace platform {
namespace {

enum Uniforms {
    kView,
    kProjection,
    kBend,
    kShadow,
    kShadowPlane,
    kLightDirection,
    kLightColor,
    kAmbient,
    kFogColor,
    kFog,
    kShadowAlpha,
    kShadowFade,
    kShadowColor
};

const std::vector<std::string> kUniformNames = {
    "uView",    "uProjection", "uBend", "uShadow",      "uShadowPlane", "uLightDirection", "uLightColor",
    "uAmbient", "uFogColor",   "uFog",  "uShadowAlpha", "uShadowFade",  "uShadowColor"};

// The shadow pass gets a program of its own, one that flattens and darkens.
std::string Variant(const char* body, bool shadowPass) {
    // The newline ends the #define; without it the first line of the shader body would become part
    // of the macro.
    return std::string("#define SHADOW_PASS ") + (shadowPass ? "1\n" : "0\n") + body;
}

// The world height of the highest corner of a mesh's box.
float TopHeight(const MeshStore::Box& box, const glm::mat4& world) {
    // An empty box has low above high. Minus infinity puts it below any ground limit, so such a
    // mesh casts no shadow.
    if (box.low.x > box.high.x) return -INFINITY;
    // Only the y row of the matrix matters. The absolute values pick the corner that raises y
    // most, whatever the rotation. A box with y from 0 to 2, scaled by 2 and moved up 3, has its
    // centre at 2 * 1 + 3 = 5 and its top at 5 + 2 * 1 = 7.
    glm::vec3 centre = (box.low + box.high) * 0.5f, half = (box.high - box.low) * 0.5f;
    float y = world[0][1] * centre.x + world[1][1] * centre.y + world[2][1] * centre.z + world[3][1];
    return y + std::abs(world[0][1]) * half.x + std::abs(world[1][1]) * half.y +
           std::abs(world[2][1]) * half.z;
}

// These repeat the layout numbers in kVertex and must change with them. A matrix takes one
// location per column, which is why the normal matrix starts at 6, four after the model matrix.
constexpr GLuint kModelLocation = 2, kNormalLocation = 6, kColorLocation = 9, kUnlitLocation = 10;

}  // namespace

WorldDrawer::WorldDrawer(MeshStore& meshes)
    : meshes_(meshes),
      shader_("world", Variant(shaders::kWorldVertex, false), Variant(shaders::kWorldFragment, false),
              kUniformNames),
      shadowShader_("world shadow", Variant(shaders::kWorldVertex, true),
                    Variant(shaders::kWorldFragment, true), kUniformNames) {
    opaque_.reserve(1024);
    translucent_.reserve(256);
    instances_.reserve(2048);
}

bool WorldDrawer::Create(GlFlavour flavour, std::string& error) {
#if !defined(__EMSCRIPTEN__)
    // The desktop loader reads an ES 3.0 context as GL 3.0 and leaves out the instancing calls, which
    // ES 3.0 has in its core.
    if (!glVertexAttribDivisor)
        glad_glVertexAttribDivisor =
            reinterpret_cast<PFNGLVERTEXATTRIBDIVISORPROC>(SDL_GL_GetProcAddress("glVertexAttribDivisor"));
    if (!glDrawElementsInstanced)
        glad_glDrawElementsInstanced = reinterpret_cast<PFNGLDRAWELEMENTSINSTANCEDPROC>(
            SDL_GL_GetProcAddress("glDrawElementsInstanced"));
    if (!glVertexAttribDivisor || !glDrawElementsInstanced) {
        error = "no instanced drawing in this GL context";
        return false;
    }
#endif
    if (!shader_.Create(flavour, error) || !shadowShader_.Create(flavour, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vao_);
    for (GLuint i = 0; i <= kUnlitLocation; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, i >= kModelLocation ? 1 : 0);
    }
    glBindVertexArray(0);
    instanceCapacity_ = 0;
    return true;
}

// When the context is already gone its objects went with it, so the names are merely forgotten.
// Zeroing them also lets Create start afresh in a new context.
void WorldDrawer::Release(bool contextAlive) {
    shader_.Release(contextAlive);
    shadowShader_.Release(contextAlive);
    if (contextAlive && vao_) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &instanceBuffer_);
    }
    vao_ = instanceBuffer_ = 0;
    instanceCapacity_ = 0;
}

// Keeps a copy of the view for DrawMesh and End. Items left from a Begin that never reached End
// are dropped here.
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
    // Column 3 of the matrix is the mesh's origin, so the depth is that of the origin and not of
    // the nearest surface. Anything with alpha below 1 goes to the translucent list, which casts
    // no shadow whatever castShadow says.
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

    const DrawLight& l = view_.light;
    glm::vec3 dir = glm::length(l.direction) > 0 ? glm::normalize(l.direction) : glm::vec3(0, -1, 0);
    SetViewUniforms(shadowShader_, dir);
    SetViewUniforms(shader_, dir);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // View space is left-handed (x right, y up, z ahead), so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // The sort is by mesh alone, and coplanar surfaces (lane dashes on the road) show whichever came
    // last, so the order within a mesh stays what it always was.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& x, const Item& y) { return x.mesh < y.mesh; });
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Item& x, const Item& y) { return x.depth > y.depth; });
    ViewCuller culler(view_);
    instances_.clear();
    Collect(opaque_, false, culler, opaqueBatches_);
    Collect(opaque_, true, culler, shadowBatches_);
    Collect(translucent_, false, culler, translucentBatches_);
    UploadInstances();
    glBindVertexArray(vao_);

    DrawBatches(opaqueBatches_);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!shadowBatches_.empty()) {
        // Each pixel is darkened once however many flattened casters cover it. Of a closed mesh
        // flattened along the light, the faces towards the light alone cover its shadow, and they keep
        // their winding, so back faces are culled here too: half the pixels to fill.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -1);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        shadowShader_.Use();
        DrawBatches(shadowBatches_);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_STENCIL_TEST);
        shader_.Use();
    }

    DrawBatches(translucentBatches_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void WorldDrawer::SetViewUniforms(const ShaderProgram& program, glm::vec3 dir) {
    program.Use();
    glUniformMatrix4fv(program.Uniform(kView), 1, GL_FALSE, glm::value_ptr(view_.view));
    glUniformMatrix4fv(program.Uniform(kProjection), 1, GL_FALSE, glm::value_ptr(view_.projection));
    const DrawBend& b = view_.bend;
    glUniform4f(program.Uniform(kBend), b.x, b.y, b.pivotZ, b.enabled ? 1.0f : 0.0f);
    const DrawLight& l = view_.light;
    glUniform3fv(program.Uniform(kLightDirection), 1, glm::value_ptr(dir));
    glUniform3f(program.Uniform(kLightColor), l.color.r * l.intensity, l.color.g * l.intensity,
                l.color.b * l.intensity);
    glUniform3f(program.Uniform(kAmbient), l.ambient.r, l.ambient.g, l.ambient.b);
    const DrawFog& f = view_.fog;
    glUniform3f(program.Uniform(kFogColor), f.color.r, f.color.g, f.color.b);
    glUniform2f(program.Uniform(kFog), f.start, f.enabled ? f.end : f.start);
    glUniform1f(program.Uniform(kShadowPlane), l.shadowPlaneY);

    glUniform3fv(program.Uniform(kShadow), 1, glm::value_ptr(dir));
    glUniform1f(program.Uniform(kShadowAlpha), l.shadowStrength);
    glUniform3f(program.Uniform(kShadowColor), l.shadowColor.r, l.shadowColor.g, l.shadowColor.b);
    float distance = l.shadowDistance;
    glUniform2f(program.Uniform(kShadowFade), distance * 0.75f, distance);
}

void WorldDrawer::Collect(const std::vector<Item>& items, bool shadowPass, const ViewCuller& culler,
                          std::vector<Batch>& batches) {
    // Emptied before the early return, so a frame without shadows does not redraw the last frame's
    // batches.
    batches.clear();
    if (shadowPass && !culler.Shadows()) return;
    const float groundLimit = view_.light.shadowPlaneY + 0.05f;
    for (const Item& item : items) {
        if (shadowPass && !item.castShadow) continue;
        glm::mat3 linear(item.world);
        // Zero or a non-finite value would also spoil the inverse taken for the normals below.
        float det = glm::determinant(linear);
        if (det == 0 || !std::isfinite(det)) continue;  // squashed flat: nothing to see
        // What lies on the ground (the road itself) casts nothing onto it.
        if (shadowPass && TopHeight(meshes_.Bounds(item.mesh), item.world) < groundLimit) continue;
        BoundSphere bound = WorldBound(meshes_.Bound(item.mesh), item.world);
        if (!(shadowPass ? culler.ShadowVisible(bound) : culler.Visible(bound))) {
            ++(shadowPass ? stats_.shadowsCulled : stats_.culled);
            continue;
        }
        // A negative determinant, as from scale (-1, 1, 1), flips the winding on screen, and
        // culling would then remove the outward faces. DrawBatches swaps the front face for these
        // runs.
        bool mirrored = det < 0;
        // Only neighbours merge, so the order of the items is kept. Mesh 4, 4, 4 mirrored, 7 gives
        // three batches with counts 2, 1 and 1.
        if (batches.empty() || batches.back().mesh != item.mesh || batches.back().mirrored != mirrored)
            batches.push_back({item.mesh, mirrored, int(instances_.size()), 0});
        ++batches.back().count;
        Instance& in = instances_.emplace_back();
        in.model = item.world;
        // The shadow variant writes black with an alpha of its own and reads neither normal,
        // colour nor unlit.
        if (!shadowPass) {
            // The inverse transpose keeps normals perpendicular under uneven scale: stretching x
            // by 2 halves the normal's x. The shader normalises the result.
            in.normal = glm::inverseTranspose(linear);
            in.color[0] = item.color.r;
            in.color[1] = item.color.g;
            in.color[2] = item.color.b;
            in.color[3] = item.color.a;
            in.unlit = item.unlit ? 1.0f : 0.0f;
        }
        ++(shadowPass ? stats_.shadowDraws : stats_.draws);
    }
}

// Grows the store to what is needed or to double the old size, whichever is more: from 1000 bytes,
// a need of 1100 gives 2000 and a need of 5000 gives 5000.
void WorldDrawer::UploadInstances() {
    size_t bytes = instances_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (bytes == 0) return;
    // A fresh store each frame, so the driver never waits for the last frame's draws to let go of it.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
}

// Expects vao_ bound, the wanted program in use and clockwise front faces, and leaves the front
// face clockwise again.
void WorldDrawer::DrawBatches(const std::vector<Batch>& batches) {
    bool mirrored = false;
    for (const Batch& batch : batches) {
        MeshStore::GpuBuffers mesh = meshes_.Buffers(batch.mesh);
        if (mesh.count == 0) continue;
        if (batch.mirrored != mirrored) {
            mirrored = batch.mirrored;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        // An attribute pointer remembers the array buffer bound when it is set. The mesh's
        // vertices must therefore be bound for locations 0 and 1, and the instance buffer for the
        // rest.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // This draw call has no parameter for a first instance, so the batch's start goes into the
        // pointers themselves. With 120-byte instances, a batch starting at 5 reads from byte 600.
        size_t base = size_t(batch.first) * sizeof(Instance);
        auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  at(offsetof(Instance, normal) + c * sizeof(glm::vec3)));
        glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              at(offsetof(Instance, color)));
        glVertexAttribPointer(kUnlitLocation, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              at(offsetof(Instance, unlit)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, batch.count);
        ++stats_.batches;
    }
    if (mirrored) glFrontFace(GL_CW);
}

}  // namespace platform
