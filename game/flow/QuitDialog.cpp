#include "game/flow/QuitDialog.h"

#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

template <class F>
void ForEachInTree(platform::SceneObject& o, F&& f) {
    f(o);
    for (platform::SceneObject* c : o.Children())
        ForEachInTree(*c, f);
}

}  // namespace

void QuitDialog::OnCreate() {
    instance = this;
    ForEachInTree(Object(), [this](platform::SceneObject& o) {
        const std::string& n = o.Name();
        if (n == "QuitDialogObj") goDialog = &o;
        if (n == "TextQuitQuestion") textQuestion = o.GetBehaviour<platform::Text>();
        auto* button = o.GetBehaviour<platform::Button>();
        if (n == "ButtonQuitYes" && button) {
            button->onClick.Connect(this, &QuitDialog::Quit);
            if (!o.Children().empty()) textYes = o.Children().front()->GetBehaviour<platform::Text>();
        }
        if ((n == "ButtonQuitNo" || n == "QuitDialogBackdrop") && button) {
            button->onClick.Connect(this, &QuitDialog::Stay);
            if (n == "ButtonQuitNo" && !o.Children().empty())
                textNo = o.Children().front()->GetBehaviour<platform::Text>();
        }
    });
    if (goDialog) goDialog->SetActive(false);
}

bool QuitDialog::IsAsking() const {
    return goDialog && goDialog->ActiveSelf();
}

void QuitDialog::EscapePressed() {
    if (IsAsking())
        Quit();
    else
        Ask();
}

void QuitDialog::Ask() {
    // The language can change in between: the texts are taken when asked.
    if (textQuestion) textQuestion->text = "<b>" + Language::Translate(TextMessage::quitQuestion) + "</b>";
    if (textYes) textYes->text = "<b>" + Language::Translate(TextMessage::yes) + "</b>";
    if (textNo) textNo->text = Language::Translate(TextMessage::no);
    if (goDialog) goDialog->SetActive(true);
}

void QuitDialog::Stay() {
    if (goDialog) goDialog->SetActive(false);
}

void QuitDialog::Quit() {
    Stay();
    platform::Device::Quit();
}

void QuitDialog::OnFrame() {
    if (!IsAsking()) return;
    // Escape is the game controller's (it quits through EscapePressed); the window's own keys
    // (fullscreen, screenshot) are no answer.
    for (int k = 1; k < static_cast<int>(platform::Key::Count); ++k) {
        const auto key = static_cast<platform::Key>(k);
        if (key == platform::Key::Escape || key == platform::Key::F11 || key == platform::Key::F12) continue;
        if (platform::Input::KeyPressed(key)) {
            Stay();
            return;
        }
    }
}

void QuitDialog::Register() {
    platform::TypeRegistry::Register<QuitDialog>("QuitDialog").Statics(&instance);
}
