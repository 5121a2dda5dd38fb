#include "platform/frontend/FontFace.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "platform/core/ParallelFor.h"
#include "platform/frontend/Utf8.h"

namespace platform {
FontFace::FontFace() = default;
FontFace::~FontFace() {
    // The baking thread uses this object's members, and destroying a thread that is still joinable
    // would end the program.
    WaitForBitmaps();
}

void FontFace::WaitForBitmaps() const {
    if (baker_.joinable()) baker_.join();
}

const std::vector<std::pair<char32_t, char32_t>>& FontFace::DefaultRanges() {
    static const std::vector<std::pair<char32_t, char32_t>> ranges = {
        {0x20, 0x7E},     {0xA0, 0x17F},    {0x400, 0x45F},   {0x2013, 0x2014},
        {0x2018, 0x201E}, {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC},
        {0x20BD, 0x20BD}, {0x2116, 0x2116}, {0x2190, 0x2195}, {0x25B2, 0x25B2},
        {0x2605, 0x2605}, {0x2713, 0x2714}, {0xFFFD, 0xFFFD}};  // ▲ and ★ draw HUD icons, ✓ marks a task done
    return ranges;
}

bool FontFace::Load(const std::filesystem::path& file, std::string& error,
                    const std::vector<std::pair<char32_t, char32_t>>& ranges) {
    // An earlier bake may still be reading the data and glyphs replaced below.
    WaitForBitmaps();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open font " + file.string();
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must not
    // change while info_ is in use.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    info_ = std::make_unique<stbtt_fontinfo>();
    stbtt_fontinfo& info = *info_;
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (data_.size() < 12 || offset < 0 || !stbtt_InitFont(&info, data_.data(), offset)) {
        error = "not a TrueType font: " + file.string();
        return false;
    }
    // Font units to ems: with 2048 units per em, an advance of 1024 becomes 0.5.
    emScale_ = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = float(ascent) * emScale_;
    descent_ = float(descent) * emScale_;
    lineGap_ = float(gap) * emScale_;

    glyphs_.clear();
    high_.clear();
    low_.assign(kLow, -1);
    for (auto [first, last] : ranges)
        for (char32_t cp = first; cp <= last; ++cp) {
            int index = stbtt_FindGlyphIndex(&info, int(cp));
            // Index 0 is the font's missing-character glyph. The Has check keeps overlapping
            // ranges from adding a character twice.
            if (index == 0 || Has(cp)) continue;
            FontGlyph g;
            g.codePoint = cp;
            g.fontIndex = index;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
            g.advance = float(advance) * emScale_;
            auto slot = int(glyphs_.size());
            glyphs_.push_back(std::move(g));
            if (cp < kLow)
                low_[cp] = int16_t(slot);
            else
                high_[cp] = slot;
        }
    // The bitmaps bake while the caller goes on (opening the window, say); the metrics are ready now.
    try {
        // From here until the join, glyphs_ must not grow or move, because the workers write into
        // its elements.
        baker_ = std::thread([this] { BakeBitmaps(); });
    } catch (const std::system_error&) {
        // No thread could be started, so the caller waits for the bake instead.
        BakeBitmaps();
    }
    if (glyphs_.empty()) {
        error = "font has none of the wanted characters: " + file.string();
        return false;
    }
    // The replacement mark if the font has it, else a question mark, else the first glyph loaded.
    fallback_ = Has(0xFFFD) ? high_.at(0xFFFD) : (Has('?') ? low_['?'] : 0);
    return true;
}

void FontFace::BakeBitmaps() {
    // The distance bitmaps are most of the start-up's work, each glyph on its own, and reading the font
    // changes nothing in it: shared out over the cores.
    const float bakeScale = emScale_ * kBakeSize;
    ParallelFor(glyphs_.size(), [this, bakeScale](size_t i) {
        FontGlyph& g = glyphs_[i];
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The outline has value 128, falling by 128 / kSdfPadding per pixel outside it, so it
        // reaches 0 just at the padding's edge.
        unsigned char* sdf = stbtt_GetGlyphSDF(info_.get(), bakeScale, g.fontIndex, kSdfPadding, 128,
                                               128.0f / kSdfPadding, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as the space, has no bitmap but keeps its advance.
        if (!sdf) return;
        g.bitmap.width = w;
        g.bitmap.height = h;
        g.bitmap.pixels.assign(sdf, sdf + size_t(w) * size_t(h));
        stbtt_FreeSDF(sdf, nullptr);
        g.left = float(xoff) / kBakeSize;
        g.right = float(xoff + w) / kBakeSize;
        // stb's y grows downward and the glyph box's upward, hence the signs: yoff = -30 and h =
        // 40 give a top of 30 and a bottom of -10, before the division.
        g.top = float(-yoff) / kBakeSize;
        g.bottom = float(-yoff - h) / kBakeSize;
    });
}

bool FontFace::Has(char32_t cp) const {
    // The table is empty until a font has been loaded.
    if (cp < kLow) return !low_.empty() && low_[cp] >= 0;
    return high_.count(cp) > 0;
}

namespace {
// Characters the game's texts use that DejaVu Sans lacks, drawn as their nearest look-alike rather than
// as the replacement mark (the log console's 【LOG】 headers, a close cross).
char32_t LookAlike(char32_t cp) {
    switch (cp) {
        case 0x3010:
        case 0x3016:
        case 0x301A:
            return '[';
        case 0x3011:
        case 0x3017:
        case 0x301B:
            return ']';
        case 0x2715:
        case 0x2716:
        case 0x2A2F:
            return 0xD7;  // the multiplication sign
        default:
            return 0;
    }
}
}  // namespace

const FontGlyph& FontFace::Get(char32_t cp) const {
    // The first lookup after Load may block here, even when only an advance is wanted. Baking code
    // must not call Get, as a thread cannot join itself.
    WaitForBitmaps();
    if (cp < kLow) {
        if (!low_.empty() && low_[cp] >= 0) return glyphs_[size_t(low_[cp])];
    } else if (auto it = high_.find(cp); it != high_.end()) {
        return glyphs_[size_t(it->second)];
    }
    // Recurses once at most, since no look-alike has a look-alike of its own.
    if (char32_t alike = LookAlike(cp)) return Get(alike);
    // Needs at least one loaded glyph, which a successful Load guarantees.
    return glyphs_[size_t(fallback_)];
}

float FontFace::Kerning(const FontGlyph& left, const FontGlyph& right) const {
    if (!info_) return 0;
    return float(stbtt_GetGlyphKernAdvance(info_.get(), left.fontIndex, right.fontIndex)) * emScale_;
}

float FontFace::MeasureLine(std::string_view text, float size) const {
    if (glyphs_.empty()) return 0;
    float width = 0;
    const FontGlyph* previous = nullptr;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i);
        // Only the first line is measured.
        if (cp == '\n') break;
        const FontGlyph& g = Get(cp);
        if (previous) width += Kerning(*previous, g);
        width += g.advance;
        previous = &g;
    }
    // Summed in ems and scaled once: advances of 0.6 and 0.5 with kerning of -0.1 make 1.0, or 20
    // at size 20.
    return width * size;
}

}  // namespace platform
