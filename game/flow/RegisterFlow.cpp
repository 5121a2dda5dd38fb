#include "game/flow/RegisterFlow.h"

#include "game/flow/Controller.h"
#include "game/flow/RunTypes.h"
#include "game/flow/StaticParams.h"
#include "game/shops/OnBonusForShop.h"

void RegisterFlow() {
    RegisterRunTypeNames();
    StaticParams::Register();
    Controller::Register();
    OnBonusForShop::Register();
}
