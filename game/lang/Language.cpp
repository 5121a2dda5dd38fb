#include "game/lang/Language.h"

#include <array>
#include <string_view>

#include "game/flow/Helpers.h"
#include "game/lang/LabelText.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Resource.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/Text.h"

void RegisterTextMessageNames();

namespace {

constexpr std::string_view kFallback = "Texts/English";
constexpr std::string_view kKyrillicFont = "Texts/v_CCZoinks";

struct Known {
    std::string_view name, native;
};
// The languages with a catalogue of their own, English first.
constexpr std::array<Known, 7> kCatalogued = {{{"English", "English"},
                                               {"Russian", "Русский"},
                                               {"Indonesian", "Bahasa Indonesia"},
                                               {"Portuguese", "Português"},
                                               {"Turkish", "Türkçe"},
                                               {"Spanish", "Español"},
                                               {"Polish", "Polski"}}};

bool IsKyrillic(std::string_view language) {
    return language == "Russian" || language == "Ukrainian";
}

bool IsCatalogued(std::string_view language) {
    for (const Known& k : kCatalogued)
        if (k.name == language) return true;
    return false;
}

// Ukrainian has no catalogue of its own: it reads English in the Cyrillic font.
std::string CatalogueOf(std::string_view language) {
    return IsCatalogued(language) ? "Texts/" + std::string(language) : std::string(kFallback);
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
    // "a", an empty line and "b" give three entries. A line feed at the very end adds an empty
    // last entry, and an empty text gives one empty line.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.emplace_back(text.substr(start, end - start));
    lines.emplace_back(text.substr(start));
    return lines;
}

const platform::FontAsset* LoadFont(std::string_view path) {
    return platform::Resources::Get().Load<platform::FontAsset>(path);
}

// English lines stand in for the ids a translation does not have yet.
std::vector<std::string>& EnglishLines() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

void Language::OnCreate() {
    if (!sLanguage.empty()) return;
    ChooseLanguage();
    LoadCatalogue(&sourceTexts);
    if (IsKyrillic(sLanguage)) SetKyrillicFont();
    ApplyLabels();
}

void Language::Choose(bool debug) {
    if (debug) {
        sLanguage = "English";
        return;
    }
    std::string picked = platform::StoredValues::GetString(kStoredLanguage);
    sLanguage = IsCatalogued(picked) ? picked : platform::Device::SystemLanguage();
    if (sLanguage.empty()) sLanguage = "Unknown";
}

void Language::LoadCatalogue(platform::TextResource** loaded) {
    platform::Resources& resources = platform::Resources::Get();
    platform::TextResource* texts = resources.Load<platform::TextResource>(CatalogueOf(sLanguage));
    platform::TextResource* english = resources.Load<platform::TextResource>(kFallback);
    if (!texts) texts = english;
    if (loaded) *loaded = texts;
    EnglishLines() = english ? SplitLines(english->text) : std::vector<std::string>{};
    if (!texts) {
        platform::Log::Error("No text catalogue \"{}\": every text reads \"none\"", kFallback);
        actualText.clear();
        return;
    }
    ReadCatalogue(texts->text);
}

void Language::ReadCatalogue(std::string_view text) {
    actualText = SplitLines(text);
}

void Language::OnSceneLoaded(const std::string&) {
    ChooseLanguage();
    if (IsKyrillic(sLanguage)) SetKyrillicFont();
    ApplyLabels();
}

void Language::ChooseLanguage() const {
    Choose(isDebug);
}

std::string Language::Translate(TextMessage _tm) {
    // A scene without a Language object still reads its texts in the player's language; with no engine
    // at all (a tool reading a catalogue) the lines read are the ones there are.
    if (sLanguage.empty() && platform::Engine::HasCurrent()) {
        Choose(false);
        LoadCatalogue(nullptr);
    }
    int id = static_cast<int>(_tm);
    if (id < 0) return "none";
    const size_t line = static_cast<size_t>(id);
    const std::vector<std::string>& english = EnglishLines();
    // A line a translation lacks or leaves empty reads in English; past the end of every catalogue the
    // id reads as unknown rather than as an empty label.
    std::string text;
    if (line < actualText.size()) text = actualText[line];
    if (text.empty() && line < english.size()) text = english[line];
    if (line >= actualText.size() && line >= english.size()) return "none";
    if (!BreaksLines(_tm)) return text;
    for (size_t at = 0; (at = text.find("joj", at)) != std::string::npos; ++at)
        text.replace(at, 3, "\n");
    return text;
}

std::string Language::Format(TextMessage _tm, std::initializer_list<std::string_view> args) {
    std::string text = Translate(_tm);
    int n = 0;
    for (std::string_view arg : args) {
        std::string marker = "{" + std::to_string(n++) + "}";
        for (size_t at = 0; (at = text.find(marker, at)) != std::string::npos; at += arg.size())
            text.replace(at, marker.size(), arg);
    }
    return text;
}

void Language::SetKyrillicFont() {
    const platform::FontAsset* font = LoadFont(kKyrillicFont);
    if (!font) return;
    std::erase_if(ownFonts_, [](const auto& kept) { return !kept.first; });
    for (platform::SceneObject* o : Helpers::FindAll("Text")) {
        auto* label = o->GetBehaviour<platform::Text>();
        if (!label || label->font == font->face) continue;
        ownFonts_.emplace_back(label, label->font);
        label->font = font->face;
    }
}

void Language::ApplyFonts() {
    if (IsKyrillic(sLanguage)) {
        SetKyrillicFont();
        return;
    }
    for (auto& [label, font] : ownFonts_)
        if (platform::Text* t = label.Get()) t->font = font;
    ownFonts_.clear();
}

const platform::FontAsset* Language::DefineTextFont() {
    if (IsKyrillic(sLanguage)) {
        // A loaded font is kept for later calls; after a failed load the next call tries again.
        if (!RU) RU = LoadFont("Texts/RU");
        return RU;
    }
    if (!EN) EN = LoadFont("Texts/EN");
    return EN;
}

const std::vector<std::string>& Language::Choices() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Known& k : kCatalogued)
            out.emplace_back(k.name);
        return out;
    }();
    return names;
}

std::string Language::NativeName(std::string_view language) {
    for (const Known& k : kCatalogued)
        if (k.name == language) return std::string(k.native);
    if (language == "Ukrainian") return "Українська";
    return std::string(language);
}

void Language::SetLanguage(const std::string& language) {
    if (!IsCatalogued(language)) return;
    platform::StoredValues::SetString(kStoredLanguage, language);
    sLanguage = language;
    LoadCatalogue(nullptr);
    for (Language* l : platform::Objects::FindAllOfType<Language>(true))
        l->sourceTexts = platform::Resources::Get().Load<platform::TextResource>(CatalogueOf(language));
    ApplyFonts();
    ApplyLabels();
    OnLanguageChanged.Raise();
}

void Language::ApplyLabels() {
    for (LabelText* label : platform::Objects::FindAllOfType<LabelText>(true))
        label->Apply();
}

void Language::Register() {
    RegisterTextMessageNames();
    platform::TypeRegistry::Register<Language>("Language")
        .Field("isDebug", &Language::isDebug)
        .Statics(&sLanguage, &actualText, &RU, &EN, &OnLanguageChanged, &ownFonts_);
    platform::ClassStatics::OnEngineEnd(&EnglishLines(), [] { EnglishLines().clear(); });
}
