// Rich-text tags into coloured runs, line breaking, and what a label hands the front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "tests/ui/UITestSupport.h"

using namespace platform;
using namespace ui_test;

namespace {

// One parsed run with its styling copied out, so a whole result can be compared with a list
// written by hand. A size of 0 means that no size tag applied, and color counts only while
// hasColor is set.
struct Piece {
    std::string text;
    bool hasColor = false;
    Color color;
    bool bold = false, italic = false;
    float size = 0;
    // The colour is compared only when both sides have one, so whatever value an uncoloured span
    // carries cannot fail a test.
    bool operator==(const Piece& o) const {
        return text == o.text && hasColor == o.hasColor && (!hasColor || color == o.color) &&
               bold == o.bold && italic == o.italic && size == o.size;
    }
};

// GoogleTest prints pieces through this when a comparison fails. It has to stay in the namespace
// of Piece to be found. Styling that is not set is left out, so plain text prints as just the
// quoted string.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
    os << '"' << p.text << '"';
    if (p.hasColor)
        os << " rgba(" << p.color.r << "," << p.color.g << "," << p.color.b << "," << p.color.a << ")";
    if (p.bold) os << " bold";
    if (p.italic) os << " italic";
    if (p.size > 0) os << " size " << p.size;
    return os;
}

// Cuts the plain text up along the spans that ParseRichText returns, and checks on the way that
// they leave no gap and do not overlap: each must begin where the one before ended. An empty
// source passes with no spans and gives an empty list.
std::vector<Piece> Parse(const std::string& source) {
    std::string plain;
    std::vector<TextSpan> spans;
    ParseRichText(source, plain, spans);
    std::vector<Piece> out;
    uint32_t at = 0;
    for (const TextSpan& s : spans) {
        EXPECT_EQ(s.begin, at) << "spans cover the text in order: " << source;
        at = s.end;
        out.push_back(
            {plain.substr(s.begin, s.end - s.begin), s.hasColor, s.color, s.bold, s.italic, s.size});
    }
    // Catches text left over after the last span, which the check inside the loop cannot see.
    EXPECT_EQ(at, plain.size()) << source;
    return out;
}

// The expected piece for text without styling; tests set further fields on the result.
Piece P(std::string text) {
    Piece p;
    p.text = std::move(text);
    return p;
}
Piece C(std::string text, Color c) {
    Piece p = P(std::move(text));
    p.hasColor = true;
    p.color = c;
    return p;
}

const Color kRed(1, 0, 0), kBlue(0, 0, 1), kYellow(1, 1, 0);

}  // namespace

// Each case pairs a source with the exact runs it should give, so a tag that is wrongly dropped or
// wrongly kept shows up in the text as well as in the styling.
TEST(RichText, TagsBecomeColouredRunsAndAnythingElseStaysText) {
    Piece bold = P("bold"), it = P("it"), big = P("big");
    bold.bold = true;
    it.italic = true;
    big.size = 20;
    struct Case {
        std::string source;
        std::vector<Piece> expected;
    };
    // An inner colour ends by returning to the outer one, which is why the nested case goes red,
    // blue, red. Eight hex digits carry alpha last: 80 is 128, so alpha is 128/255. A tag that is
    // refused also leaves its closing tag as text, and both end up in one unstyled piece. In the
    // doubled bracket case only the first bracket is text; the second still opens a tag.
    const Case cases[] = {
        {"plain", {P("plain")}},
        {"<color=red>Hi</color> there", {C("Hi", kRed), P(" there")}},
        {"<COLOR=Yellow>y</Color>", {C("y", kYellow)}},
        {"<color=#0000FF>b</color>", {C("b", kBlue)}},
        {"<color=#0000ff80>b</color>", {C("b", Color(0, 0, 1, 128.0f / 255))}},
        {"<color=\"orange\">o</color>", {C("o", Color(1, 165.0f / 255, 0))}},
        {"<color=red>r<color=blue>b</color>r</color>", {C("r", kRed), C("b", kBlue), C("r", kRed)}},
        {"<color=red>left open", {C("left open", kRed)}},
        {"<b>bold</b> <i>it</i> <size=20>big</size>", {bold, P(" "), it, P(" "), big}},
        // Not tags, or not well formed: kept as written.
        {"<color=nope>x</color>", {P("<color=nope>x</color>")}},
        {"<color=#12>x", {P("<color=#12>x")}},
        {"<color=#GG0000>x", {P("<color=#GG0000>x")}},
        {"<foo>bar</foo>", {P("<foo>bar</foo>")}},
        {"</color>stray", {P("</color>stray")}},
        {"a < b > c", {P("a < b > c")}},
        {"<color=red", {P("<color=red")}},
        {"<<color=red>x</color>", {P("<"), C("x", kRed)}},
        {"<size=abc>x</size>", {P("<size=abc>x</size>")}},
        {"<>", {P("<>")}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.source), c.expected) << c.source;
}

TEST(RichText, KnowsTheColourNamesTheGameUses) {
    const char* names[] = {"red",  "green", "blue", "yellow",  "orange", "white", "black",
                           "grey", "gray",  "cyan", "magenta", "purple", "brown"};
    for (const char* name : names) {
        Color c;
        EXPECT_TRUE(ParseColor(name, c)) << name;
    }
    Color grey, gray;
    // The two spellings must give the same colour, and the capitals check that case does not
    // matter.
    ParseColor("grey", grey);
    ParseColor("GRAY", gray);
    EXPECT_EQ(grey, gray);
    Color nothing;
    // It starts with a known name, so a lookup that matched only the beginning would wrongly
    // accept it.
    EXPECT_FALSE(ParseColor("reddish", nothing));
}

// Checks where lines break, where the first run starts and how high the whole text gets.
TEST(TextLayout, BreaksAtSpacesThenInsideLongWordsAndAligns) {
    // Default metrics at 20 px: every character 11 px wide, lines 24 px.
    struct Case {
        std::string text;
        float width;
        HorizontalAlign align;
        std::vector<std::string> lines;
        float firstX;
    };
    // With 11 px a character, "abcd abcd" takes 99 of the 110 px and a third word would need 154,
    // so it moves down. Five characters fill 55 px exactly and still fit. Aligned right, 154 px of
    // text in 1000 starts at 846; centred, 22 px starts at 489. An empty line between two line
    // feeds counts towards the height, giving 3 x 24 = 72. The three spaces at a break do not make
    // a line of their own.
    const Case cases[] = {
        {"abcd abcd abcd", 110, HorizontalAlign::Left, {"abcd abcd", "abcd"}, 0},
        {"abcd abcd abcd", 1000, HorizontalAlign::Right, {"abcd abcd abcd"}, 1000 - 154},
        {"abcdefghij", 55, HorizontalAlign::Left, {"abcde", "fghij"}, 0},
        {"ab\n\ncd", 1000, HorizontalAlign::Center, {"ab", "", "cd"}, (1000 - 22) / 2.0f},
        {"ab   cd", 40, HorizontalAlign::Left, {"ab", "cd"}, 0},
    };
    for (const Case& c : cases) {
        TextLayoutInput in;
        in.plain = c.text;
        in.fontSize = 20;
        in.width = c.width;
        in.align = c.align;
        TextLayoutResult out;
        LayOutText(in, FontMetrics::Current(), out);
        std::vector<std::string> lines;
        // A line owns a stretch of the shared run list, and a run holds offsets into the plain
        // text, so the line's text is put together from both. A line without runs gives an empty
        // string.
        for (const TextLine& line : out.lines) {
            std::string s;
            for (uint32_t r = 0; r < line.runCount; ++r) {
                const LaidRun& run = out.runs[line.firstRun + r];
                s += c.text.substr(run.begin, run.end - run.begin);
            }
            // Spaces at the end of a line are ignored, so the test does not depend on whether a
            // run includes the spaces it broke at.
            while (!s.empty() && s.back() == ' ')
                s.pop_back();
            lines.push_back(s);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        // The next check reads the first run, so an empty result must stop the test here.
        ASSERT_FALSE(out.runs.empty()) << c.text;
        EXPECT_NEAR(out.runs[0].x, c.firstX, 0.01f) << c.text;
        EXPECT_NEAR(out.height, 24.0f * float(c.lines.size()), 0.01f) << c.text;
    }
}

// Follows one label from its tagged source to the draw list: font, colours, positions, and which
// lines are dropped when the box is too low.
TEST(TextLayout, LabelHandsTheFrontEndColouredRunsAndTruncates) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Log");
    SceneObject* o = Objects::Create("Line", &canvas->Object());
    // The top edge lies at 100 + 50 = 150, the height the baselines below are measured from.
    Place(o, {100, 100}, {1000, 50});
    Text* text = o->AddBehaviour<Text>();
    text->text = "<color=red>Error</color>: disk\nsecond line";
    text->fontSize = 20;
    text->overflow = TextOverflow::Truncate;  // 50 high: room for two lines of 24, not three
    text->color = Color(1, 1, 1, 0.5f);
    t.Frames(1);

    // This reference is used again after later builds, to look up runs of a newly built item. That
    // needs BuildDrawList to return the same list object each time.
    const UIDrawList& list = t.UI().BuildDrawList();
    ASSERT_EQ(list.items.size(), 1u);
    const UIDrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, DrawKind::Text);
    EXPECT_EQ(*item.font, "DejaVuSans");
    EXPECT_EQ(item.fontSize, 20);
    auto runs = list.RunsOf(item);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Error");
    // The tag gives an opaque red and the label's alpha of 0.5 is multiplied in, so fading a label
    // fades its coloured parts too.
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 0.5f)) << "the tag's colour, faded with the label";
    EXPECT_EQ(runs[1].text, ": disk");
    EXPECT_EQ(runs[1].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(runs[2].text, "second line");
    // The second run starts after the five characters of "Error", at 155.
    EXPECT_NEAR(runs[1].origin.x, 100 + 5 * 11, 0.01f);
    // Heights grow upwards: the first baseline is at 150 - 19 = 131 and the next one 24 lower, at
    // 107.
    EXPECT_NEAR(runs[0].origin.y, 150 - 0.95f * 20, 0.01f) << "the first baseline hangs from the top";
    EXPECT_NEAR(runs[2].origin.y, 150 - 24 - 0.95f * 20, 0.01f);

    text->text += "\nthird line";
    t.Frames(1);
    // Three lines need 72 units and the box has 50.
    EXPECT_EQ(list.RunsOf(t.UI().BuildDrawList().items[0]).size(), 3u) << "the third line does not fit";
    text->overflow = TextOverflow::Wrap;
    EXPECT_EQ(list.RunsOf(t.UI().BuildDrawList().items[0]).size(), 4u)
        << "wrapping lets it run past the bottom";
}

// Swapping the metrics must lay out a label again even though nothing on the label itself changed.
TEST(TextLayout, ReplacedFontMetricsLayTextsOutAgain) {
    // Makes each character as wide as the font size, so the nine characters take 90 px at size 10,
    // more than the 60 px box.
    struct Wide : FontMetrics {
        float Advance(std::string_view, char32_t, float size, bool) const override { return size; }
    };
    UIEngine t;
    Canvas* canvas = MakeCanvas("Labels");
    SceneObject* o = Objects::Create("Label", &canvas->Object());
    Place(o, {0, 0}, {60, 100});
    Text* text = o->AddBehaviour<Text>();
    text->text = "abcd abcd";  // 49.5 px wide by default
    text->fontSize = 10;
    t.Frames(1);
    EXPECT_EQ(t.UI().BuildDrawList().runs.size(), 1u);
    Wide wide;
    // No frame runs between the swap and the next build, so building the draw list has to notice
    // the new metrics by itself.
    FontMetrics::SetCurrent(&wide);
    EXPECT_EQ(t.UI().BuildDrawList().runs.size(), 2u)
        << "at 10 px a character the words no longer fit one line";
    // Null brings the default metrics back. This must happen before wide goes out of scope, or the
    // current metrics would point to a dead object.
    FontMetrics::SetCurrent(nullptr);
    EXPECT_EQ(t.UI().BuildDrawList().runs.size(), 1u);
}

TEST(TextLayout, BestFitShrinksByWholeUnitsUntilTheTextFitsAndNoFurther) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Shop");
    SceneObject* o = Objects::Create("Price", &canvas->Object());
    Place(o, {0, 0}, {100, 50});
    Text* text = o->AddBehaviour<Text>();
    text->fontSize = 30;
    text->bestFit = true;
    text->minFontSize = 10;
    struct Case {
        const char* text;
        float size;   // 0.55 em a character and 1.2 em a line
        size_t runs;  // 0: any
    };
    // The cases run in order on one label. "No Money" at 23 is 8 x 0.55 x 23 = 101.2 wide and
    // breaks into two lines of 27.6; at 22 it is 96.8 wide and fits on one. The last case shows
    // that a shrunk size does not stick to the label.
    for (const Case& c : {
             Case{"500", 30, 1},       // fits as it is set
             Case{"No Money", 22, 1},  // at 23 it breaks, and two lines are 55 high
             // The floor holds even though it does not fit.
             Case{"far too many words for a box this small, far too many words for a box this small", 10, 0},
             Case{"500", 30, 1},  // and back to the set size
         }) {
        text->text = c.text;
        const UIDrawList& list = t.UI().BuildDrawList();
        ASSERT_EQ(list.items.size(), 1u);
        EXPECT_EQ(list.items[0].fontSize, c.size) << c.text;
        if (c.runs) {
            EXPECT_EQ(list.RunsOf(list.items[0]).size(), c.runs) << c.text;
        }
        // The fitted size must reach the runs as well as the item.
        for (const UITextRun& run : list.RunsOf(list.items[0]))
            EXPECT_EQ(run.size, c.size) << c.text;
    }
    text->bestFit = false;
    text->text = "No Money";
    EXPECT_EQ(t.UI().BuildDrawList().items[0].fontSize, 30) << "without best fit the set size stays";
}
