#include "game/shops/PromoPlayer.h"

#include "game/flow/Helpers.h"
#include "game/shops/ShopLookup.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

bool PromoPlayer::IsAppInstalled(const std::string& /*bundle*/) const {
    return false;
}

void PromoPlayer::SetActiveFalseButtonGetFree(bool show) {
    // The shop may ask before this behaviour's first frame, so the button is found on first use.
    if (!ButtonGetFree && !buttonGetFreeName.empty())
        ButtonGetFree = Helpers::Find<platform::Button>(buttonGetFreeName);
    if (ButtonGetFree) ButtonGetFree->Object().SetActive(show);
}

void PromoPlayer::Register() {
    platform::TypeRegistry::Register<PromoPlayer>("PromoPlayer")
        .Field("bundleID", &PromoPlayer::bundleID)
        .Field("buttonGetFreeName", &PromoPlayer::buttonGetFreeName)
        .Field("promoPanelName", &PromoPlayer::promoPanelName)
        .Field("buttonOpenStoreName", &PromoPlayer::buttonOpenStoreName)
        .Field("buttonCloseName", &PromoPlayer::buttonCloseName)
        .Field("list_OtherObjects", &PromoPlayer::list_OtherObjects);
}
