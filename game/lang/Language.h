// Chooses the player's language (the one picked in the settings, else the device's), loads its
// line-per-id catalogue, translates TextMessage ids, and gives the scene's labels the Cyrillic-capable
// font for Russian and Ukrainian. A language picked while the game runs applies at once: every label
// that names its text id, the fonts, and whatever listens for the change.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/lang/TextMessage.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Signal.h"

namespace platform {
class FontAsset;
class TextResource;
class Text;
}  // namespace platform

class Language : public platform::Behaviour {
  public:
    // Where the player's pick is stored; absent or unknown means the device's language.
    static constexpr const char* kStoredLanguage = "settings.language";

    static inline std::string sLanguage;
    static inline std::vector<std::string> actualText;
    static inline const platform::FontAsset* RU = nullptr;
    static inline const platform::FontAsset* EN = nullptr;
    // Raised after a language picked in the game has been applied, for texts that code sets.
    static inline platform::Signal<> OnLanguageChanged;

    bool isDebug = false;
    platform::TextResource* sourceTexts = nullptr;

    void OnCreate() override;
    void OnSceneLoaded(const std::string& scene) override;

    static std::string Translate(TextMessage _tm);
    // The text of `_tm` with "{0}", "{1}"... replaced by `args` in order.
    static std::string Format(TextMessage _tm, std::initializer_list<std::string_view> args);
    // A catalogue's text, one line per id, as the translations from now on.
    static void ReadCatalogue(std::string_view text);
    static void SetKyrillicFont();
    static const platform::FontAsset* DefineTextFont();

    // The languages that have a catalogue, in the order the settings step through them.
    static const std::vector<std::string>& Choices();
    // What a language calls itself ("Русский"); the name as given when it is not one of ours.
    static std::string NativeName(std::string_view language);
    // Stores the player's pick and applies it now: the catalogue, the fonts and every label.
    static void SetLanguage(const std::string& language);
    // Gives every label that names its text id the text of the language in use.
    static void ApplyLabels();

    static void Register();

  private:
    void ChooseLanguage() const;
    static void Choose(bool debug);
    static void LoadCatalogue(platform::TextResource** loaded);
    static void ApplyFonts();
    // Labels the Cyrillic font was put on, with the font each had before: a change back restores it.
    static inline std::vector<std::pair<platform::Ref<platform::Text>, std::string>> ownFonts_;
};
