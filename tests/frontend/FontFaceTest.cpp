// The UI font without a window: which characters it has, its metrics, UTF-8 reading, and the layout
// of coloured runs.
#include <gtest/gtest.h>

#include <fstream>

#include "WindowHarness.h"
#include "platform/frontend/FaceMetrics.h"
#include "platform/frontend/FontFace.h"
#include "platform/frontend/GlyphLayout.h"
#include "platform/frontend/UiAtlas.h"
#include "platform/frontend/Utf8.h"

namespace frontend_test {
namespace {

using platform::FontFace;

// Loads the font once and shares it among the tests. The face is declared before the flag because
// the flag's initialiser loads into it. The flag is checked on each call, so after a failed load
// the later tests fail too, not just the first. Being static, the face also keeps glyph pointers
// valid until the program ends.
const FontFace& Face() {
    static FontFace face;
    static bool loaded = [] {
        std::string error;
        bool ok = face.Load(SPRINTWAY_BUILD_FONT, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    EXPECT_TRUE(loaded);
    return face;
}

const FontFace& BoldFace() {
    static FontFace face;
    static bool loaded = [] {
        std::string error;
        bool ok = face.Load(SPRINTWAY_BUILD_BOLD_FONT, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    EXPECT_TRUE(loaded);
    return face;
}

TEST(FontFaceTest, CoversLatinLatin1AndCyrillic) {
    const FontFace& face = Face();
    // The ranges leave out 0x7F to 0x9F, which are control characters. The two signs checked after
    // the loop lie outside all three ranges and so need checks of their own.
    for (auto [first, last] :
         std::vector<std::pair<char32_t, char32_t>>{{0x20, 0x7E}, {0xA0, 0xFF}, {0x400, 0x45F}})
        for (char32_t c = first; c <= last; ++c)
            EXPECT_TRUE(face.Has(c)) << "U+" << std::hex << uint32_t(c);
    EXPECT_TRUE(face.Has(U'№'));
    EXPECT_TRUE(face.Has(U'…'));
    // Outside the baked ranges: the replacement glyph, so a missing letter still shows as something.
    EXPECT_FALSE(face.Has(U'中'));
    // Has and Get differ on purpose: Has reports the gap, while Get still hands back a glyph that
    // can be drawn.
    EXPECT_EQ(face.Get(U'中').codePoint, char32_t(0xFFFD));
    // The console's 【LOG】 brackets are not in the font: they draw as square brackets, not as marks.
    EXPECT_EQ(face.Get(U'【').codePoint, char32_t('['));
    EXPECT_EQ(face.Get(U'】').codePoint, char32_t(']'));
    // A space has an advance but no bitmap, so code that goes through the glyphs has to be ready
    // for empty pixels, as the atlas test below is.
    EXPECT_TRUE(face.Get(' ').bitmap.pixels.empty());
    EXPECT_FALSE(face.Get(U'Ж').bitmap.pixels.empty());
}

TEST(FontFaceTest, MetricsScaleWithSizeAndFollowTheGlyphs) {
    const FontFace& face = Face();
    EXPECT_GT(face.Ascent(), 0.7f);
    // Heights are fractions of the font size measured from the baseline, with up as positive. The
    // descent is therefore negative, and subtracting it adds the part below the line.
    EXPECT_LT(face.Descent(), -0.1f);
    EXPECT_NEAR(face.LineHeight(), face.Ascent() - face.Descent(), 0.05f);
    EXPECT_GT(face.Get('W').advance, face.Get('i').advance);
    EXPECT_GT(face.Get(U'Ш').advance, face.Get(U'г').advance);
    EXPECT_FLOAT_EQ(face.MeasureLine("Привет", 40), 2 * face.MeasureLine("Привет", 20));
    // A line is its advances plus kerning (DejaVu kerns "AV" tighter than "AA").
    float av = face.MeasureLine("AV", 100), aa = face.MeasureLine("AA", 100);
    // Taking off the last letter's advance leaves the first A's advance plus the pair's kerning on
    // both sides. What is compared is thus the kerning alone, not the different widths of V and A.
    EXPECT_LT(av - face.Get('V').advance * 100, aa - face.Get('A').advance * 100);
    EXPECT_FLOAT_EQ(face.MeasureLine("ab\ncdef", 10), face.MeasureLine("ab", 10))
        << "stops at the line's end";
    // The glyph's ink sits on the baseline: 'x' from 0 up, 'p' reaching below it.
    EXPECT_NEAR(face.Get('x').bottom + float(FontFace::kSdfPadding) / FontFace::kBakeSize, 0, 0.03f);
    EXPECT_LT(face.Get('p').bottom + float(FontFace::kSdfPadding) / FontFace::kBakeSize, -0.15f);
}

TEST(FontFaceTest, MissingOrBrokenFilesAreReported) {
    FontFace face;
    std::string error;
    EXPECT_FALSE(face.Load(TempFolder("font") / "none.ttf", error));
    EXPECT_NE(error.find("cannot open font"), std::string::npos) << error;
    // A file that exists but holds plain text must fail with a message of its own, so that a wrong
    // font can be told from a missing one. Neither failure may leave glyphs behind in the face.
    auto bad = TempFolder("font-bad") / "bad.ttf";
    std::ofstream(bad) << "this is not a font at all, just some text";
    EXPECT_FALSE(face.Load(bad, error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    EXPECT_TRUE(face.Glyphs().empty());
}

TEST(FontFaceTest, AtlasHoldsEveryGlyphApart) {
    platform::UiAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Build(Face(), error)) << error;
    // No two shapes share texels, or letters would bleed into each other.
    std::vector<platform::AtlasRect> rects;
    // Glyphs without pixels are left out, as they have no shape that could bleed into another. The
    // circle is added because it shares the texture with the letters.
    for (const auto& g : Face().Glyphs())
        if (!g.bitmap.pixels.empty()) rects.push_back(atlas.GlyphRect(Face(), g));
    rects.push_back(atlas.Circle());
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const auto &a = rects[i], &b = rects[j];
            // Two rectangles are apart if one ends before the other begins on either axis. Equal
            // edges pass: one ending at u 0.1 and the next starting there share no texel. Here v
            // grows from vTop to vBottom.
            bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.vBottom <= b.vTop || b.vBottom <= a.vTop;
            ASSERT_TRUE(apart) << i << " overlaps " << j;
        }
    // The solid block reads fully inside; the circle's middle is inside and its corner outside.
    auto texel = [&](float u, float v) {
        // Turns texture coordinates into an index of one byte per texel, row by row. Both must
        // stay below 1, as exactly 1 would lead past the row or the texture.
        return atlas.Pixels()[size_t(v * float(atlas.Height())) * size_t(atlas.Width()) +
                              size_t(u * float(atlas.Width()))];
    };
    const auto& s = atlas.Solid();
    EXPECT_EQ(texel((s.u0 + s.u1) / 2, (s.vTop + s.vBottom) / 2), 255);
    const auto& c = atlas.Circle();
    EXPECT_EQ(texel((c.u0 + c.u1) / 2, (c.vTop + c.vBottom) / 2), 255);
    // Half a texel in from the corner is the middle of the corner texel, so rounding cannot slip
    // to a neighbour. In this field 255 is well inside a shape and 0 well outside.
    EXPECT_EQ(texel(c.u0 + 0.5f / float(atlas.Width()), c.vTop + 0.5f / float(atlas.Height())), 0);
}

TEST(Utf8Test, DecodesAndRecoversFromBrokenBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // A broken sequence gives one mark, not one per byte. C0 AF would decode to 0x2F, a slash
    // written in two bytes, and ED A0 80 to the surrogate D800. In the last case the z must
    // survive, since it does not belong to the sequence that was cut short.
    std::vector<Case> cases = {
        {"Az", U"Az"},
        {"Привет", U"Привет"},
        {"€№", U"€№"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\x80z", U"a\uFFFDz"},      // a lone continuation byte
        {"\xD0", U"\uFFFD"},          // cut off at the end
        {"\xC0\xAF", U"\uFFFD"},      // overlong
        {"\xED\xA0\x80", U"\uFFFD"},  // a surrogate
        {"\xE2\x82z", U"\uFFFDz"},    // cut short, then a letter
    };
    for (const Case& c : cases) {
        std::u32string out;
        for (size_t i = 0; i < c.text.size();)
            out.push_back(platform::NextCodePoint(c.text, i));
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

class GlyphLayoutTest : public ::testing::Test {
  protected:
    platform::GlyphLayout layout;
    platform::GlyphStyle style;
    void SetUp() override { style.size = 20; }
};

TEST_F(GlyphLayoutTest, AlignsLinesInsideTheRectangle) {
    platform::PixelRect rect{100, 100, 400, 200};
    float width = Face().MeasureLine("Привет", 20);
    struct Case {
        platform::GlyphAlign align;
        platform::GlyphVerticalAlign vertical;
        float left, baseline;
    };
    float ascent = Face().Ascent() * 20, line = Face().LineHeight() * 20;
    // The rectangle covers x 100 to 500 and y 100 to 300, with y upwards. The baseline lies one
    // ascent below the top of the text: that top is 300, half a line above the middle at 200, or
    // one line above the bottom at 100.
    std::vector<Case> cases = {
        {platform::GlyphAlign::Left, platform::GlyphVerticalAlign::Top, 100, 300 - ascent},
        {platform::GlyphAlign::Center, platform::GlyphVerticalAlign::Middle, 300 - width / 2,
         200 + line / 2 - ascent},
        {platform::GlyphAlign::Right, platform::GlyphVerticalAlign::Bottom, 500 - width, 100 + line - ascent},
    };
    for (const Case& c : cases) {
        style.align = c.align;
        style.verticalAlign = c.vertical;
        layout.Layout(Face(), {"Привет", platform::Color::White()}, rect, style);
        ASSERT_EQ(layout.Glyphs().size(), 6u);
        EXPECT_NEAR(layout.Glyphs().front().x, c.left, 0.01f);
        // The margin of just over half a pixel allows for a baseline rounded to a whole pixel; x
        // is held much tighter.
        EXPECT_NEAR(layout.Glyphs().front().baseline, c.baseline, 0.51f);
        EXPECT_NEAR(layout.Bounds().width, width, 0.01f);
    }
}

TEST_F(GlyphLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsRunColours) {
    style.wrap = true;
    float word = Face().MeasureLine("один", 20);
    // Two and a half times the width of the first word: room for the first two words, but not for
    // a third. The space where the line wraps ends the first run, so the wrap falls where the
    // colours change.
    platform::PixelRect rect{0, 0, word * 2.5f, 500};
    platform::GlyphRun runs[] = {{"один два ", platform::Color{1, 0, 0, 1}},
                                 {"три\nчетыре", platform::Color{0, 1, 0, 1}}};
    layout.Layout(Face(), runs, 2, rect, style);
    EXPECT_EQ(layout.Lines(), 3) << "\"один два\" / \"три\" / \"четыре\"";
    const auto& g = layout.Glyphs();
    // Neither spaces nor the line break yield a glyph. The letters of the four words are thus
    // numbered 0 to 3, 4 to 6, 7 to 9 and 10 to 15, which the indices below rely on.
    ASSERT_EQ(g.size(), 4u + 3 + 3 + 6);
    EXPECT_EQ(g[0].color, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(g[6].color, (platform::Color{1, 0, 0, 1})) << "the last letter of \"два\"";
    EXPECT_EQ(g[6].baseline, g[0].baseline);
    EXPECT_EQ(g[7].color, (platform::Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(g[7].x, 0) << "\"три\" starts a line";
    EXPECT_GT(g[0].baseline, g[7].baseline);
    EXPECT_FLOAT_EQ(g[10].x, 0) << "\"четыре\" after the break";
    EXPECT_GT(g[7].baseline, g[10].baseline);
    for (const auto& p : g)
        EXPECT_LE(p.x + p.glyph->advance * 20, rect.width + 0.01f);

    // A word longer than the line breaks inside itself instead of running out.
    layout.Layout(Face(), {"достопримечательность", platform::Color::White()}, {0, 0, word, 500}, style);
    // The line is as wide as a four-letter word and the text has 21 letters without a space, so it
    // has to be split several times.
    EXPECT_GT(layout.Lines(), 3);
    for (const auto& p : layout.Glyphs())
        EXPECT_LE(p.x + p.glyph->advance * 20, word + 0.01f);
}

TEST(FaceMetricsTest, GivesTheUiLayoutTheRealAdvances) {
    platform::FaceMetrics metrics(Face());
    EXPECT_FLOAT_EQ(metrics.Advance("DejaVuSans", U'Ж', 30, false), Face().Get(U'Ж').advance * 30);
    // The last argument makes no difference to the advance, and the calls with an empty name at
    // the end of this test expect the same widths as a named font.
    EXPECT_FLOAT_EQ(metrics.Advance("DejaVuSans", U'Ж', 30, true),
                    metrics.Advance("DejaVuSans", U'Ж', 30, false));
    EXPECT_FLOAT_EQ(metrics.LineHeight("DejaVuSans", 10), Face().LineHeight() * 10);
    EXPECT_FLOAT_EQ(metrics.Ascent("DejaVuSans", 10), Face().Ascent() * 10);
    // Without kerning the layout's pen positions are exactly the sums of those advances.
    platform::GlyphLayout layout;
    platform::GlyphStyle style;
    style.size = 30;
    // With kerning on, the pair AV would pull the V and what follows it to the left, and the third
    // letter would no longer start at the plain sum of two advances.
    style.kerning = false;
    layout.Layout(Face(), {"AVA", platform::Color::White()}, {0, 0, 1000, 100}, style);
    ASSERT_EQ(layout.Glyphs().size(), 3u);
    EXPECT_FLOAT_EQ(layout.Glyphs()[2].x,
                    metrics.Advance("", 'A', 30, false) + metrics.Advance("", 'V', 30, false));
}

// Bold is a face of its own, wider than the regular one: laid out with its advances it lands where it
// is drawn.
TEST(FaceMetricsTest, BoldTextIsMeasuredWithTheBoldFacesAdvances) {
    const FontFace& bold = BoldFace();
    ASSERT_FALSE(bold.Glyphs().empty());
    platform::FaceMetrics metrics(Face(), &bold);
    for (char32_t c : {U'm', U'i', U'Ж', U'W'}) {
        EXPECT_FLOAT_EQ(metrics.Advance("DejaVuSans", c, 20, true), bold.Get(c).advance * 20);
        EXPECT_FLOAT_EQ(metrics.Advance("DejaVuSans", c, 20, false), Face().Get(c).advance * 20);
    }
    EXPECT_GT(bold.MeasureLine("Play 10 minutes", 20), Face().MeasureLine("Play 10 minutes", 20));
    FontFace missing;
    platform::FaceMetrics fallback(Face(), &missing);
    EXPECT_FLOAT_EQ(fallback.Advance("", U'm', 20, true), Face().Get(U'm').advance * 20)
        << "without a bold face, bold keeps the regular advances";
}

}  // namespace
}  // namespace frontend_test
