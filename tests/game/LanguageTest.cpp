// The language: which catalogue a device gets, how ids read, the Cyrillic font on the scene's labels,
// the shipped catalogues themselves (complete, and fitting their labels in every language), and every
// label of the scenes and templates taking its words from them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "game/lang/LabelText.h"
#include "game/lang/Language.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"

namespace fs = std::filesystem;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Small scenes made for these tests, used in place of the game's own.
fs::path LangScenes() {
    return fs::path(SPRINTWAY_SOURCE_DIR) / "tests/game/fixtures/lang";
}

// The real texts on a device in that language.
GameOptions RealTexts(std::string language) {
    // The shipped texts and fonts are read, so these tests also depend on what the real catalogues
    // say.
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes(LangScenes());
    options.language = std::move(language);
    return options;
}

// An assets folder with the language scenes and only the resource files given (path -> bytes).
struct WrittenAssets {
    explicit WrittenAssets(const std::string& name, const std::map<std::string, std::string>& files) {
        root = fs::temp_directory_path() /
               ("sprintway-lang-" + std::to_string(testing_support::ProcessId()) + "-" + name);
        fs::remove_all(root);
        fs::create_directories(root / "resources");
        fs::create_directory_symlink(LangScenes(), root / "scenes");
        for (auto& [path, bytes] : files) {
            fs::create_directories((root / "resources" / path).parent_path());
            std::ofstream(root / "resources" / path, std::ios::binary) << bytes;
        }
    }
    ~WrittenAssets() { fs::remove_all(root); }
    GameOptions Options(std::string language) const {
        GameOptions options;
        options.assets = root;
        options.language = std::move(language);
        return options;
    }
    fs::path root;
};

std::string FontOf(const GameHarness& game, std::string_view name) {
    platform::SceneObject* o = game.Find(name);
    platform::Text* label = o ? o->GetBehaviour<platform::Text>() : nullptr;
    return label ? label->font : "<no label>";
}

// Read from the font resource itself, so the tests follow if the shipped file names another face.
std::string CyrillicFace() {
    const auto* font = platform::Resources::Get().Load<platform::FontAsset>("Texts/v_CCZoinks");
    return font ? font->face : "<no font>";
}

// The ending follows the last line too, so splitting at line feeds leaves one empty part at the
// end: five lines give six parts.
std::string Catalogue(std::initializer_list<std::string_view> lines, std::string_view ending) {
    std::string text;
    for (std::string_view line : lines)
        text.append(line).append(ending);
    return text;
}

}  // namespace

TEST(Language, TheDeviceLanguageChoosesTheCatalogueAndTheCyrillicFont) {
    struct Case {
        const char* scene;
        const char* device;
        const char* chosen;
        const char* play20Games;
        bool cyrillic;
    };
    // Text and font are chosen apart. German keeps its name but reads English lines; Ukrainian
    // reads English lines in the Cyrillic font; and the LangDebug scene gives English even on a
    // Russian device.
    const Case cases[] = {
        {"LangMenu", "English", "English", "Play 20 games", false},
        {"LangMenu", "German", "German", "Play 20 games", false},
        {"LangMenu", "Unknown", "Unknown", "Play 20 games", false},
        {"LangMenu", "Spanish", "Spanish", "Juega 20 partidas", false},
        {"LangMenu", "Russian", "Russian", "Сыграй 20 игр", true},
        {"LangMenu", "Ukrainian", "Ukrainian", "Play 20 games", true},
        {"LangDebug", "Russian", "English", "Play 20 games", false},
    };
    // A new engine for each case, as the catalogue stays the same once an engine has chosen it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " on a device in " + c.device);
        GameHarness game(RealTexts(c.device));
        ASSERT_TRUE(game.Start(c.scene));
        EXPECT_EQ(Language::sLanguage, c.chosen);
        EXPECT_EQ(Language::Translate(TextMessage::play20Games), c.play20Games);
        std::string cyrillic = CyrillicFace();
        ASSERT_NE(cyrillic, "DejaVuSans") << "the Cyrillic font must differ from a label's own to be seen";
        std::string expected = c.cyrillic ? cyrillic : "DejaVuSans";
        EXPECT_EQ(FontOf(game, "TextPrice"), expected);
        EXPECT_EQ(FontOf(game, "TextComment"), expected) << "labels under an inactive panel too";
        EXPECT_EQ(FontOf(game, "Title"), "DejaVuSans") << "only objects whose name holds \"Text\"";
        // Falling back to English is an expected path and must not be reported as an error.
        EXPECT_TRUE(game.Errors().empty());
    }
}

// After the change of scene the language name and the label font follow the device, while the
// lines still come from the catalogue loaded in the first scene. Russian is set between the two
// scenes, so the second is the first to see it.
TEST(Language, ANewSceneGetsTheCyrillicFontButTheCatalogueStaysAsFirstChosen) {
    GameHarness game(RealTexts("English"));
    ASSERT_TRUE(game.Start("LangMenu"));
    platform::Device::SetSystemLanguage("Russian");
    ASSERT_TRUE(game.engine.RequestScene("LangNext"));
    // A requested scene is not there at once; it takes frames to come up.
    game.Step(2);
    ASSERT_EQ(game.engine.SceneName(), "LangNext");
    EXPECT_EQ(Language::sLanguage, "Russian");
    EXPECT_EQ(Language::Translate(TextMessage::play20Games), "Play 20 games");
    EXPECT_EQ(FontOf(game, "TextScore"), CyrillicFace());
}

TEST(Language, DefineTextFontGivesTheFontOfTheLanguageAndKeepsIt) {
    for (auto [device, path] :
         {std::pair{"Russian", "Texts/RU"}, {"Ukrainian", "Texts/RU"}, {"Polish", "Texts/EN"}}) {
        SCOPED_TRACE(device);
        GameHarness game(RealTexts(device));
        ASSERT_TRUE(game.Start("LangMenu"));
        const platform::FontAsset* font = Language::DefineTextFont();
        ASSERT_NE(font, nullptr);
        // Compares addresses, so it holds only if loading the same path twice gives the same
        // object; the line after asks the same of a second call to DefineTextFont.
        EXPECT_EQ(font, platform::Resources::Get().Load<platform::FontAsset>(path));
        EXPECT_EQ(Language::DefineTextFont(), font);
    }
}

TEST(Language, LinesReadByIdWithLineBreaksOnlyWhereMarked) {
    // No Polish catalogue here: the English one stands in.
    WrittenAssets assets("lf", {{"Texts/English.txt", Catalogue({"Find a crystal",
                                                                 "Crystal takenjojCome back tomorrow",
                                                                 "No internet",
                                                                 "",
                                                                 "Play 10 minutesjojtoday",
                                                                 "Leftjojover",
                                                                 "min",
                                                                 "6",
                                                                 "7",
                                                                 "8",
                                                                 "9",
                                                                 "10",
                                                                 "11",
                                                                 "12",
                                                                 "13",
                                                                 "14",
                                                                 "15",
                                                                 "16",
                                                                 "17",
                                                                 "18",
                                                                 "19",
                                                                 "20",
                                                                 "21",
                                                                 "22",
                                                                 "23",
                                                                 "24",
                                                                 "Attention!jojjojLow memory",
                                                                 "27",
                                                                 "28"},
                                                                "\n")}});
    GameHarness game(assets.Options("Polish"));
    ASSERT_TRUE(game.Start("LangMenu"));
    ASSERT_NE(Language::actualText.size(), 0u);
    ASSERT_TRUE(game.Errors().empty());
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {0, "Find a crystal"},
        {1, "Crystal taken\nCome back tomorrow"},
        {3, ""},  // an empty line keeps the ids after it in place
        {4, "Play 10 minutes\ntoday"},
        {5, "Leftjojover"},
        {26, "Attention!\n\nLow memory"},
        {28, "28"},
        {29, ""},  // the part after the last line feed
        {30, "none"},
        {-1, "none"},
        {1000, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Language::Translate(static_cast<TextMessage>(c.id)), c.text) << "id " << c.id;
}

// Lines are split at the line feed alone, so each keeps the carriage return before it, and a
// marker inside the line still becomes a break. The file has five lines, ids 0 to 4; id 5 is the
// empty part after the last line feed, and the price, further on, reads "none".
TEST(Language, ACatalogueSavedWithCarriageReturnsKeepsThemAndAShortOneReadsNone) {
    WrittenAssets assets(
        "crlf", {{"Texts/English.txt",
                  Catalogue({"Find a crystal", "Crystal takenjojCome back", "No internet", "Waits", "Play"},
                            "\r\n")}});
    GameHarness game(assets.Options("English"));
    ASSERT_TRUE(game.Start("LangMenu"));
    EXPECT_EQ(Language::Translate(TextMessage::crystalTask), "Find a crystal\r");
    EXPECT_EQ(Language::Translate(TextMessage::crystalCommentLeft), "Crystal taken\nCome back\r");
    EXPECT_EQ(Language::Translate(TextMessage::left), "") << "the part after the last line feed";
    EXPECT_EQ(Language::Translate(TextMessage::price), "none");
}

TEST(Language, MissingOrBrokenResourcesLeaveTheSceneRunning) {
    {
        SCOPED_TRACE("no catalogue at all");
        WrittenAssets assets("none", {});
        GameHarness game(assets.Options("Spanish"));
        ASSERT_TRUE(game.Start("LangMenu"));
        EXPECT_EQ(Language::Translate(TextMessage::price), "none");
        // Exactly one error, and it names the English catalogue although the device is Spanish,
        // because that is the one the search falls back on.
        ASSERT_EQ(game.Errors().size(), 1u);
        EXPECT_NE(game.Errors()[0].find("Texts/English"), std::string::npos) << game.Errors()[0];
    }
    {
        SCOPED_TRACE("a font naming a face the front end lacks");
        WrittenAssets assets("badfont", {{"Texts/English.txt", "Find a crystal\n"},
                                         {"Texts/v_CCZoinks.font", R"({"face": "ComicSans"})"}});
        GameHarness game(assets.Options("Russian"));
        ASSERT_TRUE(game.Start("LangMenu"));
        // The broken font is not applied: the label keeps its own, and the catalogue is still
        // read, as the last check of this block shows.
        EXPECT_EQ(FontOf(game, "TextPrice"), "DejaVuSans");
        ASSERT_FALSE(game.Errors().empty());
        // The message has to lead to the mistake, so it must hold both the file and the key inside
        // it.
        EXPECT_NE(game.Errors()[0].find("v_CCZoinks.font"), std::string::npos) << game.Errors()[0];
        EXPECT_NE(game.Errors()[0].find("/face"), std::string::npos) << game.Errors()[0];
        EXPECT_EQ(Language::Translate(TextMessage::crystalTask), "Find a crystal");
    }
}

namespace {

// At least as wide as DejaVu Sans draws each glyph, and lines at least as tall: a text that fits a label
// here fits it on screen.
class DejaVuSansBound : public platform::FontMetrics {
  public:
    // Widths are a share of the font size; the font and the style flag play no part. At size 26 a
    // space takes 8.32, a narrow glyph 10.92, another small letter 18.2, another capital 21.32 and
    // a wide glyph 27.3. The order of the tests matters: a capital in the wide list must get the
    // larger width before the test for capitals sees it.
    float Advance(std::string_view, char32_t c, float size, bool) const override {
        constexpr std::u32string_view narrow = U"iljtfrI!'.,:;|ı/-()";
        constexpr std::u32string_view wide = U"mwMWмжшщюыфЖШЩЮЫФДЦЪМ";
        if (c == U'\n') return 0;
        if (c == U' ') return 0.32f * size;
        if (narrow.find(c) != std::u32string_view::npos) return 0.42f * size;
        if (wide.find(c) != std::u32string_view::npos) return 1.05f * size;
        // The range from А to Я doesn't hold Ё, and the accented Latin capitals lie outside A to
        // Z, so these are listed singly.
        bool capital = (c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я') || c == U'Ё' || c == U'Ö' ||
                       c == U'Ü' || c == U'İ' || c == U'Ç' || c == U'Ş';
        return (capital ? 0.82f : 0.70f) * size;
    }
};

// Sets the metrics for the whole process and clears them even when an ASSERT ends the test early.
// It keeps no copy, so the metrics must outlive it.
struct MetricsInUse {
    explicit MetricsInUse(const platform::FontMetrics& m) { platform::FontMetrics::SetCurrent(&m); }
    ~MetricsInUse() { platform::FontMetrics::SetCurrent(nullptr); }
};

}  // namespace

TEST(Language, EveryShippedCatalogueIsCompleteAndFitsAShopOrTaskLabel) {
    constexpr float kLabelWidth = 400, kLabelHeight = 90, kFontSize = 26;
    DejaVuSansBound bound;
    MetricsInUse metrics(bound);
    std::vector<std::string> english;
    {
        std::ifstream in(fs::path(SPRINTWAY_ASSETS_DIR) / "resources/Texts/English.txt", std::ios::binary);
        for (std::string line; std::getline(in, line);)
            english.push_back(line);
        english.emplace_back();  // what follows the last line feed
    }
    for (const char* language :
         {"English", "Russian", "Indonesian", "Portuguese", "Turkish", "Spanish", "Polish"}) {
        SCOPED_TRACE(language);
        GameHarness game(RealTexts(language));
        ASSERT_TRUE(game.Start("LangMenu"));
        ASSERT_TRUE(game.Find("Language"));
        ASSERT_NE(game.Find("Language")->GetBehaviour<Language>(), nullptr);
        const Language* chosen = game.Find("Language")->GetBehaviour<Language>();
        ASSERT_NE(chosen->sourceTexts, nullptr);
        EXPECT_EQ(chosen->sourceTexts->Path(), std::string("Texts/") + language);
        EXPECT_GE(Language::actualText.size(), 29u);
        for (int id = 0; id <= 28; ++id) {
            std::string text = Language::Translate(static_cast<TextMessage>(id));
            EXPECT_FALSE(text.empty() || text == "none") << "id " << id;
            EXPECT_EQ(text.find("joj"), std::string::npos) << "id " << id << ": a marker shows on screen";
            EXPECT_EQ(text.find('\r'), std::string::npos) << "id " << id << ": saved with carriage returns";
            platform::Text label;
            label.text = text;
            label.fontSize = kFontSize;
            const platform::TextLayoutResult& laid = label.Layout(kLabelWidth, 1);
            EXPECT_LE(laid.width, kLabelWidth) << "id " << id << ": " << text;
            EXPECT_LE(laid.height, kLabelHeight)
                << "id " << id << ": " << text << " (" << laid.lines.size() << " lines)";
        }
        // Every id has its own line in every catalogue, and a translation is not English left in place:
        // a few words (Turbo, Menu, OK) may read the same.
        const std::vector<std::string> lines = Language::actualText;
        ASSERT_GE(lines.size(), english.size()) << "a line for every id";
        size_t same = 0;
        for (size_t id = 0; id + 1 < english.size(); ++id) {
            EXPECT_FALSE(lines[id].empty()) << "id " << id;
            EXPECT_EQ(lines[id].find('\r'), std::string::npos) << "id " << id;
            same += lines[id] == english[id];
        }
        if (std::string(language) != "English") {
            EXPECT_LT(same * 10, english.size()) << same << " lines as in English";
        }
        for (const char* font : {"Texts/v_CCZoinks", "Texts/RU", "Texts/EN"})
            EXPECT_NE(platform::Resources::Get().Load<platform::FontAsset>(font), nullptr) << font;
        EXPECT_TRUE(game.Errors().empty());
    }
}

namespace {

// Whether a label's text, tags dropped (and, for a text that code may have set, the catalogue's lines
// taken out), still has a word: one that no catalogue gives, so it would stay English in every language.
std::string UntranslatedWord(std::string text, bool codeMaySet) {
    for (size_t open; (open = text.find('<')) != std::string::npos;) {
        size_t close = text.find('>', open);
        if (close == std::string::npos) break;
        text.erase(open, close - open + 1);
    }
    std::vector<std::string> lines;
    for (int id = 0; codeMaySet; ++id) {
        std::string line = Language::Translate(TextMessage(id));
        if (line == "none") break;
        lines.push_back(std::move(line));
    }
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const std::string& line : lines)
        for (size_t at; line.size() > 1 && (at = text.find(line)) != std::string::npos;)
            text.replace(at, line.size(), " ");
    // The game's own name reads the same everywhere.
    for (size_t at; (at = text.find("SPRINTWAY")) != std::string::npos;)
        text.replace(at, 9, " ");
    // Latin, its accented letters and Cyrillic: the scripts of the catalogues.
    auto letter = [](char32_t c) {
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
               (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x400 && c <= 0x4FF);
    };
    std::string word;
    for (size_t i = 0; i <= text.size();) {
        unsigned char b = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (letter(c)) {
            word += text.substr(i, n);
        } else {
            // Two letters or more: single letters are key names and the coin's mark.
            if (word.size() > 1 && !(word.size() == 2 && static_cast<unsigned char>(word[0]) >= 0x80))
                return word;
            word.clear();
        }
        i += n;
    }
    return "";
}

void ExpectEveryLabelTranslated(const std::vector<platform::Text*>& labels, const std::string& where,
                                bool codeMaySet) {
    for (platform::Text* label : labels) {
        if (label->Object().GetBehaviour<LabelText>()) continue;
        std::string word = UntranslatedWord(label->text, codeMaySet);
        EXPECT_EQ(word, "") << where << ": \"" << label->Object().Path() << "\" shows \"" << label->text
                            << "\" with no text id";
    }
}

}  // namespace

TEST(Language, EveryLabelOfEverySceneAndTemplateNamesItsTextId) {
    for (const char* scene : {"Preload", "mainmenu", "map", "Game_Runner"}) {
        SCOPED_TRACE(scene);
        GameHarness game;
        ASSERT_TRUE(game.Start(scene));
        game.Step(3);
        ExpectEveryLabelTranslated(platform::Objects::FindAllOfType<platform::Text>(true), scene, true);
    }
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    GameHarness game(options);
    ASSERT_TRUE(game.Start("Empty"));
    const fs::path ui = fs::path(SPRINTWAY_ASSETS_DIR) / "resources";
    size_t templates = 0;
    for (auto& entry : fs::recursive_directory_iterator(ui / "UI")) {
        if (entry.path().extension() != ".json") continue;
        std::string path = fs::relative(entry.path(), ui).replace_extension().generic_string();
        platform::SceneObject* root = platform::Resources::Get().LoadTemplate(path);
        ASSERT_NE(root, nullptr) << path;
        ++templates;
        std::vector<platform::Text*> labels;
        std::vector<platform::SceneObject*> open{root};
        while (!open.empty()) {
            platform::SceneObject* o = open.back();
            open.pop_back();
            if (auto* t = o->GetBehaviour<platform::Text>()) labels.push_back(t);
            for (size_t i = 0; i < o->ChildCount(); ++i)
                open.push_back(o->Child(i));
        }
        ExpectEveryLabelTranslated(labels, path, false);
    }
    EXPECT_GT(templates, 10u);
}

TEST(Language, LabelsWithATextIdReadTheirLineInEachLanguage) {
    struct Case {
        const char* device;
        const char* freeRun;
        const char* settingsTitle;
    };
    const Case cases[] = {
        {"English", "<b>Free run</b>", "SETTINGS"},
        {"Russian", "<b>Свободный забег</b>", "НАСТРОЙКИ"},
        {"Polish", "<b>Wolny bieg</b>", "USTAWIENIA"},
        {"Ukrainian", "<b>Free run</b>", "SETTINGS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        GameOptions options;
        options.language = c.device;
        GameHarness game(options);
        ASSERT_TRUE(game.Start("mainmenu"));
        game.Step(2);
        platform::SceneObject* freeRun = game.Find("ButtonFreeRun");
        ASSERT_NE(freeRun, nullptr);
        EXPECT_EQ(freeRun->FindChild("Label")->GetBehaviour<platform::Text>()->text, c.freeRun);
        platform::SceneObject* title = game.Find("PanelSettings")->FindChild("Card/Title");
        EXPECT_EQ(title->GetBehaviour<platform::Text>()->text, c.settingsTitle) << "under an inactive card";
    }
}
