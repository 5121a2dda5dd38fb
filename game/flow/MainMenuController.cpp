#include "game/flow/MainMenuController.h"

#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/menus/PanelMainMenu.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"

namespace {

void Show(std::string_view label, TextMessage message) {
    if (auto* text = Helpers::Find<platform::Text>(label)) text->text = Language::Translate(message);
}

}  // namespace

void MainMenuController::ShowNotes() {
    if (platform::StoredValues::GetInt("keys") < 100) Show("TextTaskOfGame", TextMessage::TaskFreeTrellik);
    if (platform::Device::SystemMemoryMB() < 512) Show("TextMemoryAttention", TextMessage::Attention);
}

void MainMenuController::OnFirstFrame() {
    if (PanelMainMenu::instance) PanelMainMenu::instance->ShowHide(true);
    ShowNotes();
    Language::OnLanguageChanged.Connect(this, &MainMenuController::ShowNotes);
    if (platform::Device::SystemMemoryMB() < 512) {
        if (!platform::StoredValues::HasKey("giftForPass")) {
            platform::StoredValues::SetInt("keys", platform::StoredValues::GetInt("keys") + 34);
            platform::StoredValues::SetInt("giftForPass", 1);
        }
    }
}

void MainMenuController::Register() {
    platform::TypeRegistry::Register<MainMenuController>("MainMenuController");
}
