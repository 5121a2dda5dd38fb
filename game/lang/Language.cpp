#include "game/lang/Language.h"

#include <array>
#include <string_view>

#include "game/flow/Helpers.h"
#include "platform/core/Log.h"
#include "platform/core/Resource.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kUsedLines = 32;
constexpr std::string_view kFallback = "Texts/English";

bool IsKyrillic(std::string_view language) {
    return language == "Russian" || language == "Ukrainian";
}

// Ukrainian has no catalogue of its own: it reads English in the Cyrillic font.
std::string CatalogueOf(std::string_view language) {
    constexpr std::array<std::string_view, 6> own = {"Russian", "Indonesian", "Portuguese",
                                                     "Turkish", "Spanish",    "Polish"};
    for (std::string_view name : own)
        if (language == name) return "Texts/" + std::string(name);
    return std::string(kFallback);
}

bool BreaksLines(TextMessage id) {
    switch (id) {
        case TextMessage::crystalCommentLeft:
        case TextMessage::noInternet:
        case TextMessage::crystallWaits:
        case TextMessage::Play10min:
        case TextMessage::keysHave:
        case TextMessage::Attention:
            return true;
        default:
            return false;
    }
}

// Empty lines stay, and so does a carriage return before a line feed: line N must stay id N.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.emplace_back(text.substr(start, end - start));
    lines.emplace_back(text.substr(start));
    return lines;
}

const platform::FontAsset* LoadFont(std::string_view path) {
    return platform::Resources::Get().Load<platform::FontAsset>(path);
}

}  // namespace

void Language::OnCreate() {
    if (!sLanguage.empty()) return;
    ChooseLanguage();
    platform::Resources& resources = platform::Resources::Get();
    sourceTexts = resources.Load<platform::TextResource>(CatalogueOf(sLanguage));
    if (IsKyrillic(sLanguage)) SetKyrillicFont();
    if (!sourceTexts) sourceTexts = resources.Load<platform::TextResource>(kFallback);
    if (!sourceTexts) {
        platform::Log::Error("No text catalogue \"{}\": every text reads \"none\"", kFallback);
        actualText.clear();
        return;
    }
    ReadCatalogue(sourceTexts->text);
}

void Language::ReadCatalogue(std::string_view text) {
    actualText = SplitLines(text);
}

void Language::OnSceneLoaded(const std::string&) {
    ChooseLanguage();
    if (IsKyrillic(sLanguage)) SetKyrillicFont();
}

void Language::ChooseLanguage() const {
    sLanguage = isDebug ? "English" : platform::Device::SystemLanguage();
    if (sLanguage.empty()) sLanguage = "Unknown";
}

std::string Language::Translate(TextMessage _tm) {
    int id = static_cast<int>(_tm);
    // A short catalogue reads like an unknown id rather than an empty label.
    if (id < 0 || id >= kUsedLines || static_cast<size_t>(id) >= actualText.size()) return "none";
    std::string text = actualText[static_cast<size_t>(id)];
    if (!BreaksLines(_tm)) return text;
    for (size_t at = 0; (at = text.find("joj", at)) != std::string::npos; ++at)
        text.replace(at, 3, "\n");
    return text;
}

void Language::SetKyrillicFont() {
    const platform::FontAsset* font = LoadFont("Texts/v_CCZoinks");
    if (!font) return;
    for (platform::SceneObject* o : Helpers::FindAll("Text"))
        if (auto* label = o->GetBehaviour<platform::Text>()) label->font = font->face;
}

const platform::FontAsset* Language::DefineTextFont() {
    if (IsKyrillic(sLanguage)) {
        if (!RU) RU = LoadFont("Texts/RU");
        return RU;
    }
    if (!EN) EN = LoadFont("Texts/EN");
    return EN;
}

void Language::Register() {
    platform::TypeRegistry::Register<Language>("Language")
        .Field("isDebug", &Language::isDebug)
        .Statics(&sLanguage, &actualText, &RU, &EN);
}
