#include "game/flow/RegisterFlow.h"

#include "game/flow/RunTypes.h"
#include "game/flow/StaticParams.h"

void RegisterFlow() {
    RegisterRunTypeNames();
    StaticParams::Register();
}
