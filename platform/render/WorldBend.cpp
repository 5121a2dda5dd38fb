#include "platform/render/WorldBend.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderSystem.h"

namespace platform {

glm::vec3 BendPoint(const BendParams& bend, glm::vec3 world) {
    if (!bend.enabled) return world;
    // Only z distance counts: with the pivot at z 10 and a sidewaysAmount of 0.001, a point at z
    // 30 moves 400 * 0.001 = 0.4 sideways.
    float d = world.z - bend.pivot.z;
    float d2 = d * d;
    return {world.x + bend.sidewaysAmount * d2, world.y + bend.verticalAmount * d2, world.z};
}

glm::ivec3 BendCells(const glm::mat4& world) {
    glm::ivec3 cells(1);
    for (int axis = 0; axis < 3; ++axis) {
        // The z part of an axis column is how far that box edge runs along z. A reach of 10 goes
        // 1, 2, 4 cells, since 2 cells cover only 8.
        float reach = glm::abs(world[axis].z);
        while (cells[axis] < kMaxBendCells && reach > kBendCellLength * float(cells[axis]))
            cells[axis] *= 2;
    }
    return cells;
}

glm::vec3 WorldBend::PivotPoint() const {
    if (SceneObject* p = pivot.Get()) return p->Position();
    return pivotPosition;
}

BendParams WorldBend::Params() const {
    return {IsActiveAndEnabled(), PivotPoint(), sidewaysAmount, verticalAmount};
}

WorldBend* WorldBend::Active() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().System<RenderSystem>().ActiveBend();
}

void WorldBend::OnEnable() {
    Object().GetEngine().System<RenderSystem>().Add(this);
}

void WorldBend::OnDisable() {
    Object().GetEngine().System<RenderSystem>().Remove(this);
}

void WorldBend::Register() {
    TypeRegistry::Register<WorldBend>("WorldBend")
        .Field("pivot", &WorldBend::pivot)
        .Field("pivotPosition", &WorldBend::pivotPosition)
        .Field("sidewaysAmount", &WorldBend::sidewaysAmount)
        .Field("verticalAmount", &WorldBend::verticalAmount);
}

}  // namespace platform
