/*
 * Switches between the character shop and a promotion panel: the get-free button shows the panel
 * and hides list_OtherObjects, and closing does the reverse. Init looks the scene objects up by
 * their configured names and takes effect once, from the first frame or from an earlier
 * SetActiveFalseButtonGetFree call.
 */
#include "game/shops/PromoPlayer.h"

#include "game/flow/Helpers.h"
#include "game/shops/PromoApp.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

void PromoPlayer::OnCreate() {
    bundleID = PromoApp::BundleOrDefault(bundleID);
}

void PromoPlayer::OnFirstFrame() {
    Init();
}

void PromoPlayer::Init() {
    // A template is never on screen: the scene's buttons belong to the character copies.
    if (isInit || Object().IsTemplate()) return;
    // Set before the handlers are connected, so a later call returns early and no click is handled
    // twice.
    isInit = true;
    ButtonGetFree = Helpers::Find<platform::Button>(buttonGetFreeName);
    buttonOpenStore = Helpers::Find<platform::Button>(buttonOpenStoreName);
    buttonClose = Helpers::Find<platform::Button>(buttonCloseName);
    PanelPromoApp = Helpers::Find(promoPanelName);
    if (ButtonGetFree) ButtonGetFree->onClick.Connect(this, &PromoPlayer::GetFreePressed);
    if (buttonOpenStore) buttonOpenStore->onClick.Connect(this, &PromoPlayer::OpenStorePressed);
    if (buttonClose) buttonClose->onClick.Connect(this, &PromoPlayer::ClosePressed);
    // Added to whatever the scene lists, so the character shop's panel is hidden along with it.
    list_OtherObjects.push_back(Helpers::Find("PanelShopPlayers"));
    ShowPanel(false);
}

bool PromoPlayer::IsAppInstalled(const std::string& bundle) const {
    return PromoApp::IsInstalled(bundle);
}

// Despite the name, true shows the button and false hides it. Calling Init first lets the shop use
// this before the first frame.
void PromoPlayer::SetActiveFalseButtonGetFree(bool show) {
    Init();
    if (ButtonGetFree) ButtonGetFree->Object().SetActive(show);
}

void PromoPlayer::SetActiveFalseOtherElements(bool show) {
    for (const platform::ObjectRef& o : list_OtherObjects)
        if (o) o->SetActive(show);
}

void PromoPlayer::ShowPanel(bool shown) {
    if (PanelPromoApp) PanelPromoApp->SetActive(shown);
}

void PromoPlayer::GetFreePressed() {
    ShowPanel(true);
    SetActiveFalseOtherElements(false);
}

void PromoPlayer::OpenStorePressed() {
    PromoApp::OpenStore(bundleID);
    SetActiveFalseOtherElements(true);
}

void PromoPlayer::ClosePressed() {
    ShowPanel(false);
    SetActiveFalseOtherElements(true);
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
