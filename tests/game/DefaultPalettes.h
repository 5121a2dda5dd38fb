// The colours a fresh install gives the six runners, as the tests expect them (written out here, not
// read from the game, so a changed palette fails the tests).
#pragma once

#include "platform/core/Color.h"

namespace testing_support {

struct Palette {
    const char* name;
    platform::Color hairAndTail, body;
};

inline constexpr Palette kDefaultPalettes[] = {
    {"player0", {1, 0, 0.6f}, {0.972549f, 0.7254902f, 0.8117647f}},
    {"player1", {0.035294f, 0, 0.466666f}, {0, 0, 0.1764f}},
    {"player2", {0.831f, 0.666f, 0.125f}, {0.98f, 0.682f, 0.333f}},
    {"player3", {0.329f, 0.121f, 0.427f}, {0.56f, 0.564f, 0.564f}},
    {"player4", {0.109f, 0.16f, 0.53f}, {0.039f, 0.039f, 0.289f}},
    {"player5", {0.011f, 0.313f, 0.666f}, {0.152f, 0.407f, 0.721f}},
};

}  // namespace testing_support
