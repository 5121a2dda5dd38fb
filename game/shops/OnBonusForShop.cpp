/*
 * Publishes the shop data fields by name in the type registry; the class has no other code.
 */
#include "game/shops/OnBonusForShop.h"

#include "platform/core/TypeRegistry.h"

void OnBonusForShop::Register() {
    platform::TypeRegistry::Register<OnBonusForShop>("OnBonusForShop")
        .Field("prices", &OnBonusForShop::prices)
        .Field("valuesToAdd", &OnBonusForShop::valuesToAdd)
        .Field("YposInShop", &OnBonusForShop::YposInShop);
}
