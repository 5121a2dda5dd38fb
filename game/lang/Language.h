// Chooses the player's language once, loads its line-per-id catalogue, translates TextMessage ids, and
// gives the scene's labels the Cyrillic-capable font for Russian and Ukrainian.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/lang/TextMessage.h"
#include "platform/core/Behaviour.h"

namespace platform {
class FontAsset;
class TextResource;
}  // namespace platform

class Language : public platform::Behaviour {
  public:
    static inline std::string sLanguage;
    static inline std::vector<std::string> actualText;
    static inline const platform::FontAsset* RU = nullptr;
    static inline const platform::FontAsset* EN = nullptr;

    bool isDebug = false;
    platform::TextResource* sourceTexts = nullptr;

    void OnCreate() override;
    void OnSceneLoaded(const std::string& scene) override;

    static std::string Translate(TextMessage _tm);
    // A catalogue's text, one line per id, as the translations from now on.
    static void ReadCatalogue(std::string_view text);
    static void SetKyrillicFont();
    static const platform::FontAsset* DefineTextFont();

    static void Register();

  private:
    void ChooseLanguage() const;
};
