#include "game/settings/PanelSettings.h"

#include <cmath>
#include <string>

#include "game/flow/Helpers.h"
#include "game/lang/Language.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using platform::Key;

namespace {

constexpr const char* kRows[] = {"RowKeyLeft", "RowKeyRight", "RowKeyJump", "RowKeyRoll"};
constexpr TextMessage kActionLabels[] = {TextMessage::keyLeft, TextMessage::keyRight, TextMessage::keyJump,
                                         TextMessage::keyRoll};

std::string KeyLabel(Key k) {
    switch (k) {
        case Key::None:
            return "—";
        case Key::Left:
            return "←";
        case Key::Right:
            return "→";
        case Key::Up:
            return "↑";
        case Key::Down:
            return "↓";
        default:
            return platform::Input::KeyName(k);
    }
}

std::string OnOff(bool on) {
    return Language::Translate(on ? TextMessage::on : TextMessage::off);
}

// Volumes move in tenths and land on them, so ten presses always reach silence.
float Stepped(float volume, float step) {
    // Rounding also pulls in a value that was off the grid: 0.34 plus 0.1 is 0.44, which becomes
    // 0.4.
    return std::clamp(std::round((volume + step) * 10) / 10, 0.0f, 1.0f);
}

}  // namespace

void PanelSettings::OnCreate() {
    instance = this;
    Connect("Card/RowMusic/ButtonMinus", &PanelSettings::MusicDown);
    Connect("Card/RowMusic/ButtonPlus", &PanelSettings::MusicUp);
    Connect("Card/RowEffects/ButtonMinus", &PanelSettings::EffectsDown);
    Connect("Card/RowEffects/ButtonPlus", &PanelSettings::EffectsUp);
    Connect("Card/RowFullscreen/ButtonValue", &PanelSettings::SwitchFullscreen);
    Connect("Card/RowWindow/ButtonValue", &PanelSettings::NextWindowSize);
    Connect("Card/RowMotion/ButtonValue", &PanelSettings::SwitchMotion);
    Connect("Card/RowLanguage/ButtonValue", &PanelSettings::NextLanguage);
    Connect("Card/ButtonResetKeys", &PanelSettings::ResetKeys);
    Connect("Card/ButtonCloseSettings", &PanelSettings::Close);
    Connect("Card/RowKeyLeft/ButtonKey0", &PanelSettings::Capture<0, 0>);
    Connect("Card/RowKeyLeft/ButtonKey1", &PanelSettings::Capture<0, 1>);
    Connect("Card/RowKeyRight/ButtonKey0", &PanelSettings::Capture<1, 0>);
    Connect("Card/RowKeyRight/ButtonKey1", &PanelSettings::Capture<1, 1>);
    Connect("Card/RowKeyJump/ButtonKey0", &PanelSettings::Capture<2, 0>);
    Connect("Card/RowKeyJump/ButtonKey1", &PanelSettings::Capture<2, 1>);
    Connect("Card/RowKeyRoll/ButtonKey0", &PanelSettings::Capture<3, 0>);
    Connect("Card/RowKeyRoll/ButtonKey1", &PanelSettings::Capture<3, 1>);
    // The menu's own button that opens it, where the scene has one.
    if (auto* open = Helpers::Find<platform::Button>("ButtonSettings"))
        open->onClick.Connect([] {
            if (PanelSettings* p = instance.Get()) p->Show(true);
        });
    Language::OnLanguageChanged.Connect(this, &PanelSettings::ShowValues);
    Show(false);
}

platform::SceneObject* PanelSettings::Part(std::string_view path) const {
    return Object().FindChild(path);
}

platform::Text* PanelSettings::Label(std::string_view path) const {
    platform::SceneObject* o = Part(path);
    // Null when the child is missing or carries no text; callers test for it.
    return o ? o->GetBehaviour<platform::Text>() : nullptr;
}

void PanelSettings::Connect(std::string_view path, void (PanelSettings::*method)()) {
    if (platform::SceneObject* o = Part(path))
        if (auto* button = o->GetBehaviour<platform::Button>()) button->onClick.Connect(this, method);
}

void PanelSettings::Show(bool shown) {
    // Opening or closing drops a capture in progress, so a key pressed while the panel is hidden
    // can't be bound.
    capturing_ = false;
    // Only the card is switched; the panel's own object stays as it is and can bring the card
    // back.
    if (platform::SceneObject* card = Part("Card")) card->SetActive(shown);
    // The backing takes the pointer from what lies below only while the panel is up.
    if (auto* backing = Object().GetBehaviour<platform::Image>()) backing->SetEnabled(shown);
    // Values may have changed while the panel was hidden, for instance fullscreen through F11, so
    // they are read afresh.
    if (shown) ShowValues();
}

bool PanelSettings::IsShown() const {
    platform::SceneObject* card = Part("Card");
    return card && card->ActiveInHierarchy();
}

void PanelSettings::ShowVolume(std::string_view row, float volume) {
    std::string r(row);
    if (platform::SceneObject* fill = Part("Card/" + r + "/Bar/Fill"))
        if (auto* image = fill->GetBehaviour<platform::Image>()) image->fillAmount = volume;
    // Tenths aren't exact in binary, and truncating could show one percent too little; rounding
    // gives 70% for 0.7.
    if (platform::Text* t = Label("Card/" + r + "/Value"))
        t->text = std::to_string(int(std::lround(volume * 100))) + "%";
}

void PanelSettings::ShowValues() {
    ShowVolume("RowMusic", GameSettings::musicVolume);
    ShowVolume("RowEffects", GameSettings::effectsVolume);
    if (platform::Text* t = Label("Card/RowFullscreen/ButtonValue/Label"))
        t->text = OnOff(GameSettings::fullscreen);
    if (platform::Text* t = Label("Card/RowWindow/ButtonValue/Label"))
        t->text =
            std::to_string(GameSettings::windowWidth) + " × " + std::to_string(GameSettings::windowHeight);
    if (platform::Text* t = Label("Card/RowMotion/ButtonValue/Label"))
        t->text = OnOff(GameSettings::reducedMotion);
    if (platform::Text* t = Label("Card/RowLanguage/ButtonValue/Label"))
        t->text = Language::NativeName(Language::sLanguage);
    for (int a = 0; a < GameSettings::kActions; ++a)
        for (int s = 0; s < GameSettings::kSlots; ++s) {
            std::string path = std::string("Card/") + kRows[a] + "/ButtonKey" + std::to_string(s) + "/Label";
            if (platform::Text* t = Label(path)) {
                const bool waiting = capturing_ && int(captureAction_) == a && captureSlot_ == s;
                t->text =
                    waiting ? "<color=#FFB400>…</color>" : KeyLabel(GameSettings::keys[size_t(a)][size_t(s)]);
            }
        }
    if (!capturing_) Hint("");
}

void PanelSettings::Hint(const std::string& text) {
    if (platform::Text* t = Label("Card/TextSettingsHint")) t->text = text;
}

void PanelSettings::MusicDown() {
    // The setter clamps and stores the value, and the redraw shows what it kept; the other volume
    // buttons work the same way.
    GameSettings::SetMusicVolume(Stepped(GameSettings::musicVolume, -kVolumeStep));
    ShowValues();
}

void PanelSettings::MusicUp() {
    GameSettings::SetMusicVolume(Stepped(GameSettings::musicVolume, kVolumeStep));
    ShowValues();
}

void PanelSettings::EffectsDown() {
    GameSettings::SetEffectsVolume(Stepped(GameSettings::effectsVolume, -kVolumeStep));
    ShowValues();
}

void PanelSettings::EffectsUp() {
    GameSettings::SetEffectsVolume(Stepped(GameSettings::effectsVolume, kVolumeStep));
    ShowValues();
}

void PanelSettings::SwitchFullscreen() {
    // SetWindowMode takes a whole mode, so the current size goes along. If it refuses, the redraw
    // still shows the old state.
    GameSettings::SetWindowMode(!GameSettings::fullscreen, GameSettings::windowWidth,
                                GameSettings::windowHeight);
    ShowValues();
}

void PanelSettings::NextWindowSize() {
    const auto& sizes = GameSettings::kWindowSizes;
    // A size outside the list, such as one the window opened with, leads to the first entry. 1280
    // × 720 goes on to 1600 × 900, and the last, 800 × 480, wraps round to 1280 × 720.
    size_t next = 0;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].width == GameSettings::windowWidth && sizes[i].height == GameSettings::windowHeight)
            next = (i + 1) % sizes.size();
    GameSettings::SetWindowMode(GameSettings::fullscreen, sizes[next].width, sizes[next].height);
    ShowValues();
}

void PanelSettings::SwitchMotion() {
    GameSettings::SetReducedMotion(!GameSettings::reducedMotion);
    ShowValues();
}

void PanelSettings::NextLanguage() {
    const std::vector<std::string>& choices = Language::Choices();
    size_t next = 0;
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == Language::sLanguage) next = (i + 1) % choices.size();
    Language::SetLanguage(choices[next]);
}

void PanelSettings::ResetKeys() {
    // Ended before the redraw, which would otherwise keep the waiting mark and its prompt.
    capturing_ = false;
    GameSettings::ResetKeys();
    ShowValues();
}

void PanelSettings::Close() {
    Show(false);
}

void PanelSettings::StartCapture(KeyAction action, int slot) {
    capturing_ = true;
    captureAction_ = action;
    captureSlot_ = slot;
    captureFrame_ = platform::Time::FrameCount();
    ShowValues();
    Hint(Language::Format(TextMessage::pressAKeyFor, {Language::Translate(kActionLabels[int(action)])}));
}

void PanelSettings::OnFrame() {
    if (!capturing_ || platform::Time::FrameCount() == captureFrame_) return;
    using platform::Input;
    if (Input::KeyPressed(Key::Escape)) {
        capturing_ = false;
        ShowValues();
        return;
    }
    for (int k = int(Key::None) + 1; k < int(Key::Count); ++k) {
        if (!Input::KeyPressed(Key(k))) continue;
        if (GameSettings::IsReserved(Key(k))) {
            Hint(Language::Format(TextMessage::keyReserved, {Input::KeyName(Key(k))}));
            return;
        }
        GameSettings::Bind(captureAction_, captureSlot_, Key(k));
        capturing_ = false;
        ShowValues();
        return;
    }
}

void PanelSettings::Register() {
    platform::TypeRegistry::Register<PanelSettings>("PanelSettings").Statics(&instance);
}
