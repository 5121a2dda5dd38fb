// Marks a character that plays free while a promoted app is installed; until then the character shop
// shows its get-free button, which opens a promotion panel with a link to the app's store page.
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
    std::string bundleID;  // empty: the build's promoted app
    std::string buttonGetFreeName, promoPanelName, buttonOpenStoreName, buttonCloseName;
    std::vector<platform::ObjectRef> list_OtherObjects;  // hidden while the promotion panel is open
    platform::Ref<platform::Button> ButtonGetFree, buttonOpenStore, buttonClose;
    bool isInit = false;
    platform::ObjectRef PanelPromoApp;

    void OnCreate() override;
    void OnFirstFrame() override;

    // Finds and wires the buttons and the panel, once; the shop may need them before the first frame.
    void Init();
    bool IsAppInstalled(const std::string& bundle) const;
    void SetActiveFalseButtonGetFree(bool show);
    void SetActiveFalseOtherElements(bool show);

    static void Register();

  private:
    void GetFreePressed();
    void OpenStorePressed();
    void ClosePressed();
    void ShowPanel(bool shown);
};
