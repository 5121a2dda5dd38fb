// The runner's movement state, as last entered by its actions or read from its animation controller.
#pragma once

#include <cstdint>

enum class AnimState : int32_t {
    run = 0,
    left = 1,
    right = 2,
    standUP = 3,
    jumpStart = 4,
    jumpLoop = 5,
    jumpEnd = 6,
    roll = 7,
};

// Lets data files write the state by name.
void RegisterAnimStateNames();
