#include "game/menus/PanelLevelSelect.h"

#include "game/flow/Controller.h"
#include "game/menus/MapLevelItem.h"
#include "game/menus/PanelMainMenu.h"
#include "game/state/StaticParams.h"
#include "platform/core/TypeRegistry.h"

void PanelLevelSelect::AwakeOther() {
    instance = this;
    ForEachDescendant(Object(), [this](platform::SceneObject& o) {
        if (o.Name() == "ButtonBack")
            if (auto* button = o.GetBehaviour<platform::Button>())
                button->onClick.Connect(this, &PanelLevelSelect::ClickBack);
        if (auto* item = o.GetBehaviour<MapLevelItem>()) item->ListenOn(*this);
    });
}

platform::Routine PanelLevelSelect::ButtonBack() {
    co_await platform::WaitSeconds(0.2f);
    if (instance) instance->ShowHide(false);
    // ShowHide(false) switches the content off 0.2 s later, so this equal wait brings the menu up
    // about when this panel goes, 0.4 s after the click.
    co_await platform::WaitSeconds(0.2f);
    if (PanelMainMenu::instance) PanelMainMenu::instance->ShowHide(true);
}

platform::Routine PanelLevelSelect::ButtonMapLevelItem(platform::Ref<MapLevelItem> mit) {
    co_await platform::WaitSeconds(0.2f);
    // Tested after the wait, right before use, because the item may be gone by then.
    if (!mit) co_return;
    Controller::targetRunnerLevelType = mit->curRunnerLevelType;
    StartRoutine(StaticParams::AutoFade(StaticParams::Scenes::Game_Runner, false));
}

void PanelLevelSelect::Register() {
    platform::TypeRegistry::Register<PanelLevelSelect>("PanelLevelSelect").Statics(&instance);
}
