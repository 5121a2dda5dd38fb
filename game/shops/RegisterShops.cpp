/*
 * Forwards one call to the Register method of each behaviour included above; OnBonusForShop has
 * its own, which is not run from here.
 */
#include "game/shops/RegisterShops.h"

#include "game/shops/ColorWorker.h"
#include "game/shops/Promo.h"
#include "game/shops/PromoPlayer.h"
#include "game/shops/ShopControllerBonusesLlider.h"
#include "game/shops/ShopControllerPlayers.h"

void RegisterShops() {
    ShopControllerPlayers::Register();
    ShopControllerBonusesLlider::Register();
    ColorWorker::Register();
    PromoPlayer::Register();
    Promo::Register();
}
