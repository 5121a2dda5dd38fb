/*
 * Gives the AnimState values their text names for the field codec. Each string repeats its
 * enumerator exactly, capitals included, and a value added to the enum needs its own pair here to
 * have a name.
 */
#include "game/runner/AnimState.h"

#include "platform/core/FieldCodec.h"

void RegisterAnimStateNames() {
    platform::EnumNames<AnimState>::Set({{"run", AnimState::run},
                                         {"left", AnimState::left},
                                         {"right", AnimState::right},
                                         {"standUP", AnimState::standUP},
                                         {"jumpStart", AnimState::jumpStart},
                                         {"jumpLoop", AnimState::jumpLoop},
                                         {"jumpEnd", AnimState::jumpEnd},
                                         {"roll", AnimState::roll}});
}
