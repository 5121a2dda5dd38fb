#include "tests/game/OnTheRoad.h"

#include <fmt/format.h>

#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"

namespace testing_support {

std::string OffTheRoad() {
    PlayerMoveVer3* runner = StaticParams::player.Get();
    if (!runner) return "no runner";
    const glm::vec3 at = runner->Object().Position();
    // Sections meet end to end; a little slack for where one ends and the next begins.
    constexpr float kSeam = 0.5f;
    std::string spans;
    auto covers = [&](Track* section) {
        if (!section) return false;
        const float z = section->Object().Position().z, h = section->terrainSizeZ;
        spans += fmt::format(" [{:.1f}, {:.1f}]", z - h, z + h);
        return at.z >= z - h - kSeam && at.z <= z + h + kSeam;
    };
    bool under = covers(Controller::startPlatform.Get());
    for (auto& section : Controller::list_ActiveSections)
        under = covers(section.Get()) || under;
    if (!under) return fmt::format("no section under the runner at z = {:.1f}; the road:{}", at.z, spans);
    if (at.y < -1)
        return fmt::format("the runner fell through the road to y = {:.1f} at z = {:.1f}", at.y, at.z);
    return {};
}

}  // namespace testing_support
