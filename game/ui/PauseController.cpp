#include "game/ui/PauseController.h"

#include <string>

#include "game/audio/SoundMusicController.h"
#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "game/settings/PanelSettings.h"
#include "game/state/StaticParams.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

void Show(const platform::ObjectRef& o, bool shown) {
    if (o) o->SetActive(shown);
}

void OnClick(std::string_view name, PauseController* owner, void (PauseController::*method)()) {
    if (auto* button = Helpers::Find<platform::Button>(name)) button->onClick.Connect(owner, method);
}

}  // namespace

void PauseController::OnCreate() {
    instance = this;
    goPanelPause = Helpers::Find("PanelPause");
    goCountdown = Helpers::Find("PauseCountdown");
    textCountdown = Helpers::Find<platform::Text>("TextPauseCountdown");
    textSound = Helpers::Find<platform::Text>("TextPauseSound");
    OnClick("ButtonPause", this, &PauseController::Pause);
    OnClick("ButtonResume", this, &PauseController::Resume);
    OnClick("ButtonPauseSound", this, &PauseController::SwitchSound);
    OnClick("ButtonPauseSettings", this, &PauseController::OpenSettings);
    OnClick("ButtonPauseShop", this, &PauseController::BackToShop);
    Language::OnLanguageChanged.Connect(this, &PauseController::ShowSound);
    Show(goPanelPause, false);
    Show(goCountdown, false);
}

// Also false while already paused, so a second call to Pause changes nothing.
bool PauseController::CanPause() {
    Controller* c = Controller::instance.Get();
    return c && c->currentGameMenu == GameMenu::game && !StaticParams::isGameOver && !isPaused;
}

void PauseController::OnFrame() {
    const bool settingsShown = PanelSettings::instance && PanelSettings::instance->IsShown();
    // The settings panel stands in for the pause panel while it is up.
    if (isPaused && !counting_ && goPanelPause && goPanelPause->ActiveSelf() == settingsShown)
        Show(goPanelPause, !settingsShown);
    // P works as a switch, but it is ignored during the count and while the settings cover the
    // pause panel.
    if (!platform::Input::KeyPressed(platform::Key::P)) return;
    if (!isPaused)
        Pause();
    else if (!counting_ && !settingsShown)
        Resume();
}

void PauseController::OnFocus(bool focused) {
    if (focused) return;
    // A count under way goes back to the panel: the player was not there to see it end.
    if (counting_) {
        // Left running, the count would reach GoOn and restart the game behind the panel. Time and
        // music are still in their paused state here, so only the panels need changing.
        StopRoutine(countdown_);
        counting_ = false;
        Show(goCountdown, false);
        Show(goPanelPause, true);
        ShowSound();
        return;
    }
    // Pause tests CanPause itself, so losing focus in a menu or after the run is over does
    // nothing.
    Pause();
}

void PauseController::Pause() {
    if (!CanPause()) return;
    isPaused = true;
    platform::Time::SetScale(0);
    SoundMusicController::duck = duckedMusic;
    Show(goPanelPause, true);
    ShowSound();
}

void PauseController::Resume() {
    // A second press during the count is ignored; without this test two counts would run side by
    // side.
    if (!isPaused || counting_) return;
    if (PanelSettings* settings = PanelSettings::instance.Get()) settings->Show(false);
    Show(goPanelPause, false);
    Show(goCountdown, true);
    // Set before the routine starts, because the routine clears it at its end. It also keeps
    // OnFrame from showing the pause panel again during the count.
    counting_ = true;
    countdown_ = StartRoutine(IeCountdown());
}

platform::Routine PauseController::IeCountdown() {
    // Game time stands still meanwhile: the count runs on real time.
    for (int32_t n = countdownFrom; n > 0; --n) {
        if (platform::Text* t = textCountdown.Get()) t->text = "<b>" + std::to_string(n) + "</b>";
        co_await platform::WaitRealSeconds(1);
    }
    counting_ = false;
    GoOn();
}

void PauseController::GoOn() {
    isPaused = false;
    platform::Time::SetScale(1);
    SoundMusicController::duck = 1;
    Show(goCountdown, false);
    Show(goPanelPause, false);
}

void PauseController::BackToShop() {
    if (!isPaused) return;
    if (counting_) StopRoutine(countdown_);
    counting_ = false;
    if (PanelSettings* settings = PanelSettings::instance.Get()) settings->Show(false);
    GoOn();
    // The run ends where it stands, and counts as a game over does (best score, the day's tasks).
    if (Controller* c = Controller::instance.Get()) c->EndRunToShop();
}

void PauseController::SwitchSound() {
    SoundMusicController::SwotchON_OFFSound();
    ShowSound();
}

void PauseController::ShowSound() {
    if (platform::Text* t = textSound.Get())
        t->text = Language::Translate(StaticParams::isSound ? TextMessage::soundOn : TextMessage::soundOff);
}

void PauseController::OpenSettings() {
    if (PanelSettings* settings = PanelSettings::instance.Get()) settings->Show(true);
}

void PauseController::OnDisable() {
    // A paused scene that goes away must not leave the next one frozen.
    if (!isPaused) return;
    // Stopped before GoOn restores time and music, so that the count cannot do it a second time.
    if (counting_) StopRoutine(countdown_);
    counting_ = false;
    GoOn();
}

void PauseController::Register() {
    platform::TypeRegistry::Register<PauseController>("PauseController")
        .Field("countdownFrom", &PauseController::countdownFrom)
        .Field("duckedMusic", &PauseController::duckedMusic)
        .Statics(&isPaused, &instance);
}
