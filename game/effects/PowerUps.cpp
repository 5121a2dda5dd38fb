#include "game/effects/PowerUps.h"

#include <algorithm>

#include "game/effects/MagnetController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/OnPlayerTurbo.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"

namespace {

template <class Effect>
Effect* OnRunner() {
    PlayerMoveVer3* runner = StaticParams::player.Get();
    return runner ? runner->Object().GetBehaviour<Effect>() : nullptr;
}

float MagnetLeft() {
    return MagnetController::playerHaveMagnet ? std::max(MagnetController::magmetTimer, 0.0f) : -1;
}

template <class Effect>
float OwnTimeLeft() {
    Effect* e = OnRunner<Effect>();
    return e ? std::max(e->time, 0.0f) : -1;
}

// The doublers' timers are class-wide; one only counts while its effect is on the runner.
template <class Effect>
float ClassTimeLeft() {
    return OnRunner<Effect>() ? std::max(Effect::time, 0.0f) : -1;
}

}  // namespace

const std::array<PowerUpKind, kPowerUpKinds> kPowerUps{{
    {"RoadElements/Bomb", 96, "PowerUpBomb", nullptr, 0, -1, nullptr},
    {"RoadElements/Magnet", 97, "PowerUpMagnet", "magnet", 8, 0, MagnetLeft},
    {"RoadElements/Shield", 97, "PowerUpShield", "shield", 8, 3, OwnTimeLeft<OnPlayerShield>},
    // Its slow-down still protects the runner: the tile stays, with an empty bar.
    {"RoadElements/Turbo", 99, "PowerUpTurbo", "turbo", 5, 4, OwnTimeLeft<OnPlayerTurbo>},
    {"RoadElements/ScoreX2", 99, "PowerUpScoreX2", "ScoreX2", 8, 2, ClassTimeLeft<OnPlayerScoreX2>},
    {"RoadElements/CoinsX2", 100, "PowerUpCoinsX2", "CoinsX2", 8, 1, ClassTimeLeft<OnPlayerCoinsX2>},
}};

std::vector<std::string> PowerUpShopNames() {
    std::vector<std::string> names;
    for (const PowerUpKind& kind : kPowerUps)
        if (kind.shopSlot >= 0) {
            if (names.size() <= size_t(kind.shopSlot)) names.resize(size_t(kind.shopSlot) + 1);
            names[size_t(kind.shopSlot)] = kind.durationKey;
        }
    return names;
}
