// Every label must fit its box in every shipped language, at 1280x720 and 800x480. The game is played
// headless through its screens with the real font's metrics. A label that names its text id is laid out
// again with each language's line; in a label filled by code, the catalogue lines in what it shows are
// found by matching the English catalogue and replaced by each language's. Either way the text must stay
// inside its rectangle (and any mask), lose no line, and not run into another label; in Russian the
// labels that take the Cyrillic font are laid out in it. Buttons on screen must be at least 48 px high
// at 720p, and lie under no panel but one that takes the whole screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/flow/Controller.h"
#include "game/lang/LabelText.h"
#include "game/lang/Language.h"
#include "game/lang/TextMessage.h"
#include "game/state/StaticParams.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/frontend/FaceMetrics.h"
#include "platform/frontend/FontFace.h"
#include "platform/input/Input.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/ScreenTarget.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "tests/game/GameHarness.h"

using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

namespace fs = std::filesystem;

// How far a text may stick out of a box, or run into another text both across and up, before it
// counts as a failure.
constexpr float kTolerancePx = 1.0f;
// An image at least this opaque hides the texts it covers.
constexpr float kHidingAlpha = 0.85f;
constexpr float kMinButtonPx = 48;

// A file that can't be opened reads as an empty string, with no error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The ids the English catalogue has a line for.
int CatalogueLines() {
    static const int lines = [] {
        std::string text = ReadFile(fs::path(SPRINTWAY_ASSETS_DIR) / "resources/Texts/English.txt");
        return int(std::count(text.begin(), text.end(), '\n'));
    }();
    return lines;
}

// Each language's lines as the game translates them.
struct Catalogue {
    // The file's name without its extension: Texts/English.txt gives "English".
    std::string language;
    std::vector<std::string> lines;  // by id
};

const std::vector<Catalogue>& Catalogues() {
    static const std::vector<Catalogue> all = [] {
        std::vector<Catalogue> out;
        std::vector<std::string> saved = Language::actualText;
        std::vector<fs::path> files;
        for (auto& entry : fs::directory_iterator(fs::path(SPRINTWAY_ASSETS_DIR) / "resources/Texts"))
            if (entry.path().extension() == ".txt") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string text = ReadFile(file);
            Language::actualText.clear();
            size_t start = 0;
            for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                Language::actualText.push_back(text.substr(start, end - start));
            Language::actualText.push_back(text.substr(start));
            Catalogue c{file.stem().string(), {}};
            for (int id = 0; id < CatalogueLines(); ++id)
                c.lines.push_back(Language::Translate(TextMessage(id)));
            // English first: it is what the game shows while the screens are played.
            out.insert(c.language == "English" ? out.begin() : out.end(), std::move(c));
        }
        Language::actualText = saved;
        return out;
    }();
    return all;
}

// True at either end of the text, or where at least one neighbour is not a letter. Bytes from 0x80
// count as letters, so Cyrillic words hold together. Digits don't: "min" is found in "10min" but
// not in "minute", where "n" and "u" are both letters.
bool WordEdge(const std::string& s, size_t at) {
    if (at == 0 || at >= s.size()) return true;
    auto word = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
    return !(word(static_cast<unsigned char>(s[at - 1])) && word(static_cast<unsigned char>(s[at])));
}

struct Piece {
    // Position and length in bytes of the shown text; id is the index into a catalogue's lines.
    size_t at = 0, length = 0;
    int id = 0;
};

// The English catalogue lines in a shown text, longest first, whole words only, not overlapping.
std::vector<Piece> CatalogueLinesIn(const std::string& shown) {
    const Catalogue& english = Catalogues().front();
    std::vector<int> ids;
    for (int id = 0; id < CatalogueLines(); ++id)
        if (english.lines[size_t(id)].size() >= 2) ids.push_back(id);
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
        return english.lines[size_t(a)].size() > english.lines[size_t(b)].size();
    });
    std::vector<Piece> pieces;
    for (int id : ids) {
        const std::string& line = english.lines[size_t(id)];
        for (size_t at = shown.find(line); at != std::string::npos; at = shown.find(line, at + 1)) {
            size_t end = at + line.size();
            if (!WordEdge(shown, at) || !WordEdge(shown, end)) continue;
            bool overlaps = std::any_of(pieces.begin(), pieces.end(),
                                        [&](const Piece& p) { return at < p.at + p.length && p.at < end; });
            if (!overlaps) pieces.push_back({at, line.size(), id});
        }
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
    return pieces;
}

// Copies the text between the pieces and swaps in the language's line for each piece. With "Price
// 50" and a piece at 0 of length 5, the result is that language's line followed by " 50". Pieces
// must be sorted and apart, or the unsigned p.at - from would wrap round.
std::string InLanguage(const std::string& shown, const std::vector<Piece>& pieces, const Catalogue& c) {
    std::string out;
    size_t from = 0;
    for (const Piece& p : pieces) {
        out += shown.substr(from, p.at - from);
        out += c.lines[size_t(p.id)];
        from = p.at + p.length;
    }
    return out + shown.substr(from);
}

// Digits vary from frame to frame (a score, a percentage); the label's layout problem does not.
std::string Shape(const std::string& text) {
    // A whole run of digits becomes one "#": "7 m" and "1250 m" both give "# m", so a counting
    // label is inspected once and not at every new value.
    std::string out;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            out += c;
        else if (out.empty() || out.back() != '#')
            out += '#';
    return out;
}

// Keeps a failure message on one line and makes a stray carriage return visible.
std::string Printable(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return out;
}

struct Box {
    // Starts inside out, so the first Add sets all four sides and a box that got nothing stays
    // Empty.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(float ax, float ay, float bx, float by) {
        x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    }
};

// What the text covers on screen: each run from its pen to its width, from below the baseline to the
// top of the line.
Box InkOf(const platform::UIDrawList& list, const platform::UIDrawItem& item) {
    const platform::FontMetrics& m = platform::FontMetrics::Current();
    Box box;
    for (const platform::UITextRun& run : list.RunsOf(item)) {
        // A run without width, such as an empty line, would stretch the box over a place where
        // nothing is drawn.
        if (run.width <= 0) continue;
        float ascent = m.Ascent(*item.font, run.size);
        // What the line height has beyond the ascent counts as below the baseline. With ascent 24
        // and line height 30, a baseline at y 100 gives a box from 94 to 124.
        float descent = m.LineHeight(*item.font, run.size) - ascent;
        box.Add(run.origin.x, run.origin.y - descent, run.origin.x + run.width, run.origin.y + ascent);
    }
    return box;
}

// Counts bytes, so a Cyrillic letter counts twice; both sides of the comparison in Check count the
// same way. White space is left out so that the places where lines break don't change the number.
size_t VisibleCharacters(std::string_view s) {
    return size_t(std::count_if(s.begin(), s.end(),
                                [](char c) { return !std::isspace(static_cast<unsigned char>(c)); }));
}

// Plays the screens with the real font, and lays out every label it sees filled by code.
class LabelInspector {
  public:
    LabelInspector(GameHarness& game, int height) : game_(game), height_(height) {}

    // Looks after each single frame, so a label that shows for just one of them is still
    // inspected.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            game_.Step();
            Look();
        }
    }
    // The condition is asked before each frame: if it already holds no frame is played, and if it
    // comes true in the last frame that still counts.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            Step();
        return done();
    }
    void Click(std::string_view name) {
        game_.Click(name);
        Look();
    }
    // For buttons that depend on the state of the game: where Click expects the target, this does
    // nothing if it isn't on screen.
    void ClickIfShown(std::string_view name) {
        glm::vec2 at;
        if (platform::FindScreenTarget(name, at)) Click(name);
    }
    void Where(std::string place) { place_ = std::move(place); }

    std::set<std::string> labelsSeen;  // object paths
    // Ids of the English lines found in labels; the tests read it to prove that a screen really
    // showed them.
    std::set<int> idsSeen;

  private:
    void Look() {
        platform::UISystem& ui = game_.engine.System<platform::UISystem>();
        ui.Layout();
        std::vector<std::pair<platform::Text*, std::string>> fresh;
        const platform::UIDrawList& list = ui.BuildDrawList();
        for (const platform::UIDrawItem& item : list.items) {
            if (item.kind != platform::DrawKind::Text) continue;
            auto* text = const_cast<platform::Text*>(dynamic_cast<const platform::Text*>(item.graphic));
            if (!text) continue;
            std::string path = text->Object().Path();
            if (checked_.insert(path + "\x1f" + Shape(text->text)).second) fresh.emplace_back(text, path);
        }
        for (auto& [text, path] : fresh)
            Inspect(ui, *text, path);
        if (height_ == 720) CheckButtons();
        // A scene that has just loaded has had none of its steps yet: the next frame places it.
        const std::string& scene = game_.engine.SceneName();
        if (scene == scene_) CheckCovered(ui.BuildDrawList());
        scene_ = scene;
    }

    // A button on screen must not lie under a panel drawn after it, unless a backing over the whole
    // screen lies between them (a panel that takes the screen on purpose).
    void CheckCovered(const platform::UIDrawList& list) {
        std::vector<const platform::UIDrawItem*> order;
        for (const platform::UICanvasDraw& c : list.canvases)
            for (const platform::UIDrawItem& item : list.ItemsOf(c))
                order.push_back(&item);
        const float screenW = float(platform::Device::ScreenWidth()),
                    screenH = float(platform::Device::ScreenHeight());
        auto wholeScreen = [&](const platform::UIDrawItem& i) {
            return i.kind == platform::DrawKind::Image && i.color.a >= 0.5f && i.rect.x <= 1 &&
                   i.rect.y <= 1 && i.rect.XMax() >= screenW - 1 && i.rect.YMax() >= screenH - 1;
        };
        for (size_t b = 0; b < order.size(); ++b) {
            const platform::UIDrawItem& button = *order[b];
            if (button.kind != platform::DrawKind::Image || !button.object->GetBehaviour<platform::Button>())
                continue;
            for (size_t o = b + 1; o < order.size(); ++o) {
                const platform::UIDrawItem& over = *order[o];
                if (wholeScreen(over)) break;
                if (over.kind != platform::DrawKind::Image || over.color.a < 0.5f) continue;
                if (over.object->IsChildOf(*button.object)) continue;
                float w =
                    std::min(button.rect.XMax(), over.rect.XMax()) - std::max(button.rect.x, over.rect.x);
                float h =
                    std::min(button.rect.YMax(), over.rect.YMax()) - std::max(button.rect.y, over.rect.y);
                if (w > 2 && h > 2 &&
                    covered_.insert(button.object->Path() + " " + over.object->Path()).second)
                    ADD_FAILURE() << place_ << ": button \"" << button.object->Path() << "\" lies under \""
                                  << over.object->Path() << "\"";
            }
        }
    }

    void Inspect(platform::UISystem& ui, platform::Text& label, const std::string& path) {
        labelsSeen.insert(path);
        const std::string shown = label.text;
        const std::string font = label.font;
        const LabelText* named = label.Object().GetBehaviour<LabelText>();
        std::vector<Piece> pieces = named ? std::vector<Piece>{} : CatalogueLinesIn(shown);
        if (named) idsSeen.insert(int(named->id));
        for (const Piece& p : pieces)
            idsSeen.insert(p.id);
        std::set<std::string> variants;
        for (const Catalogue& c : Catalogues()) {
            std::string text = shown;
            if (named)
                text = Formatted(*named, c.lines[size_t(named->id)]);
            else if (!pieces.empty())
                text = InLanguage(shown, pieces, c);
            const bool cyrillic =
                c.language == "Russian" && label.Object().Name().find("Text") != std::string::npos;
            label.font = cyrillic ? CyrillicFace() : font;
            if (!variants.insert(label.font + "\x1f" + text).second) continue;
            label.text = text;
            ui.Layout();
            const bool translated = named || !pieces.empty();
            Check(ui.BuildDrawList(), label, path, translated ? c.language : "as shown");
        }
        label.text = shown;
        label.font = font;
        ui.Layout();
        ui.BuildDrawList();
    }

    static std::string Formatted(const LabelText& named, const std::string& line) {
        std::string text = named.format;
        size_t at = text.find("{0}");
        return at == std::string::npos ? line : text.replace(at, 3, line);
    }

    static std::string CyrillicFace() {
        const auto* font = platform::Resources::Get().Load<platform::FontAsset>("Texts/v_CCZoinks");
        return font ? font->face : "DejaVuSans";
    }

    void Check(const platform::UIDrawList& list, platform::Text& label, const std::string& path,
               const std::string& language) {
        const platform::UIDrawItem* mine = nullptr;
        const platform::UICanvasDraw* canvas = nullptr;
        for (const platform::UICanvasDraw& c : list.canvases)
            for (const platform::UIDrawItem& item : list.ItemsOf(c))
                if (item.graphic == &label) mine = &item, canvas = &c;
        if (!mine) return;  // laid out to nothing (an empty text, a zero rectangle)
        std::string where =
            place_ + ", " + language + ": \"" + path + "\" showing \"" + Printable(label.text) + "\"";
        const platform::Rect& r = mine->rect;
        Box ink = InkOf(list, *mine);
        size_t drawn = 0;
        for (const platform::UITextRun& run : list.RunsOf(*mine))
            drawn += VisibleCharacters(run.text);
        EXPECT_EQ(drawn, VisibleCharacters(label.PlainText())) << where << ": lines are cut off";
        // A line may only end where the text has a space or a line break, never inside a word.
        const auto runs = list.RunsOf(*mine);
        int lines = runs.empty() ? 0 : 1;
        for (size_t i = 1; i < runs.size(); ++i) {
            if (runs[i].origin.y == runs[i - 1].origin.y) continue;
            ++lines;
            const std::string_view before = runs[i - 1].text, after = runs[i].text;
            if (before.empty() || after.empty()) continue;
            const bool inWord = !std::isspace(static_cast<unsigned char>(before.back())) &&
                                !std::isspace(static_cast<unsigned char>(after.front())) &&
                                before.data() + before.size() == after.data();
            EXPECT_FALSE(inWord) << where << ": breaks a word between \"" << before << "\" and \"" << after
                                 << "\"";
        }
        // A button's label that takes one line in English takes one line in every language.
        if (label.Object().Parent() && label.Object().Parent()->GetBehaviour<platform::Button>()) {
            if (language == "English" || language == "as shown")
                englishLines_ = lines;
            else if (englishLines_ == 1) {
                EXPECT_EQ(lines, 1) << where << ": a button's label wraps";
            }
        }
        if (ink.Empty()) return;
        auto outside = [&](const platform::Rect& box) {
            return ink.x0 < box.x - kTolerancePx || ink.x1 > box.XMax() + kTolerancePx ||
                   ink.y0 < box.y - kTolerancePx || ink.y1 > box.YMax() + kTolerancePx;
        };
        auto describe = [&](const platform::Rect& box) {
            std::ostringstream s;
            s << "text [" << ink.x0 << ", " << ink.y0 << " .. " << ink.x1 << ", " << ink.y1 << "] in ["
              << box.x << ", " << box.y << " .. " << box.XMax() << ", " << box.YMax() << "]";
            return s.str();
        };
        EXPECT_FALSE(outside(r)) << where << ": runs out of its rectangle, " << describe(r);
        if (mine->clipped) {
            EXPECT_FALSE(outside(mine->clip)) << where << ": is cut by its mask, " << describe(mine->clip);
        }
        const auto items = list.ItemsOf(*canvas);
        // A text under a panel that hides it (a card over the screen behind it) runs into nothing.
        auto hiddenBetween = [&](const platform::UIDrawItem* under, const platform::UIDrawItem* over,
                                 const Box& box) {
            for (const platform::UIDrawItem* i = under + 1; i < over; ++i)
                if (i->kind == platform::DrawKind::Image && i->color.a >= kHidingAlpha &&
                    i->rect.x <= box.x0 && i->rect.XMax() >= box.x1 && i->rect.y <= box.y0 &&
                    i->rect.YMax() >= box.y1)
                    return true;
            return false;
        };
        for (const platform::UIDrawItem& other : items) {
            if (&other == mine || other.kind != platform::DrawKind::Text) continue;
            Box theirs = InkOf(list, other);
            float w = std::min(ink.x1, theirs.x1) - std::max(ink.x0, theirs.x0);
            float h = std::min(ink.y1, theirs.y1) - std::max(ink.y0, theirs.y0);
            if (&other < mine ? hiddenBetween(&other, mine, theirs) : hiddenBetween(mine, &other, ink))
                continue;
            EXPECT_FALSE(w > kTolerancePx && h > kTolerancePx)
                << where << ": runs into \"" << other.object->Path() << "\" (\""
                << Printable(static_cast<const platform::Text*>(other.graphic)->text) << "\")";
        }
    }

    void CheckButtons() {
        for (platform::Button* button : platform::Objects::FindAllOfType<platform::Button>()) {
            auto* rect = button->Object().GetBehaviour<platform::UIRect>();
            if (!rect || !button->Object().ActiveInHierarchy()) continue;
            platform::Rect screen = rect->ScreenRect();
            if (screen.Empty()) continue;
            std::string path = button->Object().Path();
            // Half a pixel is allowed for rounding: 47.5 passes, 47.4 fails. The path is stored
            // only once a button is found too short, so each is reported once, while one that
            // shrinks later is still caught.
            if (screen.height + 0.5f < kMinButtonPx && shortButtons_.insert(path).second)
                ADD_FAILURE() << place_ << ": button \"" << path << "\" is " << screen.height
                              << " px high at 720p (at least " << kMinButtonPx << ")";
        }
    }

    GameHarness& game_;
    int height_;
    std::string place_;
    std::set<std::string> checked_;
    std::set<std::string> shortButtons_;
    std::set<std::string> covered_;
    int englishLines_ = 0;  // of the label being inspected, in English
    std::string scene_;
};

struct ScreenSize {
    int width, height;
};

class LabelFit : public ::testing::TestWithParam<ScreenSize> {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(face_.Load(SPRINTWAY_BUILD_FONT, error)) << error;
        ASSERT_TRUE(bold_.Load(SPRINTWAY_BUILD_BOLD_FONT, error)) << error;
        platform::FontMetrics::SetCurrent(&metrics_);
    }
    static void TearDownTestSuite() { platform::FontMetrics::SetCurrent(nullptr); }

    GameOptions Options() const {
        GameOptions o;
        o.screenWidth = GetParam().width;
        o.screenHeight = GetParam().height;
        o.settings["ads.network.offline"] = "true";  // game over keeps its offer up, with no video
        return o;
    }

    static inline platform::FontFace face_;
    static inline platform::FontFace bold_;
    static inline platform::FaceMetrics metrics_{face_, &bold_};
};

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

TEST_P(LabelFit, TheMenusLabelsFitInEveryLanguage) {
    GameHarness game(Options());
    // The low-memory note shows too.
    struct LowMemory {
        LowMemory() { platform::Device::SetSystemMemoryMB(256); }
        ~LowMemory() { platform::Device::SetSystemMemoryMB(0); }
    } lowMemory;
    LabelInspector look(game, GetParam().height);
    look.Where("start-up");
    ASSERT_TRUE(game.Start("Preload"));
    ASSERT_TRUE(look.StepUntil([&game] { return game.engine.SceneName() == "mainmenu"; }, 600));
    look.Where("main menu");
    look.Step(90);
    look.Click("ButtonSettings");
    look.Where("settings from the menu");
    look.Step(10);
    look.Click("ButtonCloseSettings");
    look.Where("main menu");
    look.Step(10);
    look.Click("ButtonFreeRun");
    look.Where("level select");
    look.Step(60);
    look.ClickIfShown("ButtonBack");
    look.Step(30);
    look.Click("ButtonStoryMode");
    look.Where("story map");
    ASSERT_TRUE(look.StepUntil([&game] { return game.engine.SceneName() == "map"; }, 600));
    look.Step(90);
    for (TextMessage id : {TextMessage::TaskFreeTrellik, TextMessage::Attention, TextMessage::runTheRoads,
                           TextMessage::freeRun, TextMessage::keysHeader, TextMessage::language,
                           TextMessage::hintHutor, TextMessage::storyMapTitle})
        EXPECT_TRUE(look.idsSeen.count(int(id))) << "the menus never showed catalogue line " << int(id);
}

TEST_P(LabelFit, TheGameScenesLabelsFitInEveryLanguage) {
    GameHarness game(Options());
    LabelInspector look(game, GetParam().height);
    look.Where("loading");
    ASSERT_TRUE(game.Start("Game_Runner"));
    ASSERT_TRUE(look.StepUntil(
        [] {
            Controller* c = Controller::instance.Get();
            return c && c->loadPercent == 100 && c->goPanelLoading && !c->goPanelLoading->ActiveSelf();
        },
        600));
    // Every character's price, and a purchase with too little money; the slider takes a step every
    // 1.5 s, and six steps come back to the first character, which is owned.
    look.Where("character shop");
    for (int i = 0; i < 6; ++i) {
        look.Step(100);
        look.ClickIfShown("ButtonBuy_players");
        look.Step(10);
        look.Click("ButtonNext_players");
    }
    look.Step(100);
    look.Step(30);
    look.Where("upgrade shop");
    look.Click("ButtonChangeShop");
    look.Step(30);
    for (const char* buy : {"ButtonBuy_magnet", "ButtonBuy_shield", "ButtonBuy_turbo", "ButtonBuy_CoinsX2"})
        look.ClickIfShown(buy);
    look.Step(10);
    platform::StoredValues::SetInt("money", 99999);
    look.Step(5);
    for (int i = 0; i < 6; ++i)
        look.ClickIfShown("ButtonBuy_magnet");  // up to its last level
    look.Step(10);
    look.Click("ButtonShopBonusesBack");
    look.Step(30);
    look.Where("daily tasks");
    look.Click("ButtonShowTasks");
    look.Step(60);
    look.ClickIfShown("PanelTasksBack");
    look.Step(30);
    look.Where("colouring");
    look.Click("ButtonPaint");
    look.Step(30);
    look.ClickIfShown("ButtonPaint");
    look.Step(30);
    look.Where("run");
    look.Click("ButtonPlay_players");
    look.Step(60);
    look.Where("pause");
    game.TapKey(platform::Key::P);
    look.Step(30);
    look.Click("ButtonPauseSettings");
    look.Where("settings");
    look.Step(30);
    look.ClickIfShown("ButtonCloseSettings");
    look.Step(10);
    look.Click("ButtonResume");
    look.Where("run");
    ASSERT_TRUE(look.StepUntil([] { return StaticParams::isGameOver; }, 60 * 60)) << "the runner died";
    look.Where("game over");
    look.Step(60);
    look.ClickIfShown("ButtonWatchVideo");
    look.Step(240);
    look.ClickIfShown("ButtonSkipVideo");
    look.Where("back in the shop");
    look.Step(240);
    for (TextMessage id : {TextMessage::price,
                           TextMessage::collect100Keys,
                           TextMessage::crystalsNeed,
                           TextMessage::crystalsHave,
                           TextMessage::notEnoughMoney,
                           TextMessage::play20Games,
                           TextMessage::Play10min,
                           TextMessage::taskDayPlay_play5daysAndGetBonus,
                           TextMessage::crystalTask,
                           TextMessage::loading,
                           TextMessage::buy,
                           TextMessage::powerUps,
                           TextMessage::dailyTasks,
                           TextMessage::pickAPart,
                           TextMessage::soundOn,
                           TextMessage::backToTheShop,
                           TextMessage::gameOver,
                           TextMessage::scoreLabel,
                           TextMessage::watchAVideo,
                           TextMessage::max,
                           TextMessage::off})
        EXPECT_TRUE(look.idsSeen.count(int(id))) << "the shop never showed catalogue line " << int(id);
}

INSTANTIATE_TEST_SUITE_P(Screens, LabelFit, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{800, 480}),
                         SizeName);

}  // namespace
