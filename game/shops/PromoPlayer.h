// Marks a character that plays free while a promoted app is installed; until then the character shop
// shows its get-free button. For now it holds its settings and the calls the shop makes: the app
// counts as not installed, and the get-free button is only shown or hidden.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
}

class PromoPlayer : public platform::Behaviour {
  public:
    std::string bundleID;
    std::string buttonGetFreeName, promoPanelName, buttonOpenStoreName, buttonCloseName;
    std::vector<platform::ObjectRef> list_OtherObjects;
    platform::Ref<platform::Button> ButtonGetFree, buttonOpenStore, buttonClose;
    bool isInit = false;
    platform::ObjectRef PanelPromoApp;

    bool IsAppInstalled(const std::string& bundle) const;
    void SetActiveFalseButtonGetFree(bool show);

    static void Register();
};
