#include "game/menus/PanelMainMenu.h"

#include "game/menus/PanelLevelSelect.h"
#include "game/state/StaticParams.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

void PanelMainMenu::AwakeOther() {
    instance = this;
    ForEachDescendant(Object(), [this](platform::SceneObject& o) {
        auto* button = o.GetBehaviour<platform::Button>();
        if (!button) return;
        if (o.Name() == "ButtonFreeRun") button->onClick.Connect(this, &PanelMainMenu::ClickFreeRun);
        if (o.Name() == "ButtonStoryMode") button->onClick.Connect(this, &PanelMainMenu::ClickStoryMode);
    });
}

platform::Routine PanelMainMenu::OnButtonStoryMode() {
    co_await platform::WaitSeconds(0.06f);
    platform::Log::Info("ButtonStoryMode");
    StartRoutine(StaticParams::AutoFade("map", false));
}

platform::Routine PanelMainMenu::OnButtonFreeRun() {
    co_await platform::WaitSeconds(0.06f);
    platform::Log::Info("ButtonFreeRun");
    if (instance) instance->ShowHide(false);
    // The base panel takes 0.2 s to switch its content off, so level select appears as this one
    // goes, about 0.26 s after the click.
    co_await platform::WaitSeconds(0.2f);
    if (PanelLevelSelect::instance) PanelLevelSelect::instance->ShowHide(true);
}

void PanelMainMenu::Register() {
    platform::TypeRegistry::Register<PanelMainMenu>("PanelMainMenu").Statics(&instance);
}
