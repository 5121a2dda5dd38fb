// The six power-up kinds in one table, in the order the loader loads their templates (a drop picks
// among them by that index) and the HUD lists its tiles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PowerUpKind {
    const char* templatePath;  // under the resources
    int32_t loadPercent;       // the progress bar once its template is in
    const char* hudTile;       // the HUD tile's object name
    const char* durationKey;   // its stored seconds, which the upgrade shop raises; none for the bomb
    int32_t defaultSeconds;    // stored on the first pick-up of a fresh install
    int32_t shopSlot;          // its row in the upgrade shop; -1 for none
    // Seconds left of the effect on the runner, negative when it is not running; none for the bomb,
    // which goes off at once.
    float (*timeLeft)();
};

enum PowerUpIndex : int { kBomb = 0, kMagnet, kShield, kTurbo, kScoreX2, kCoinsX2, kPowerUpKinds };
extern const std::array<PowerUpKind, kPowerUpKinds> kPowerUps;

// The duration keys in the upgrade shop's row order: the names of its "ShopElement_" rows.
std::vector<std::string> PowerUpShopNames();
