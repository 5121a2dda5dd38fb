// A TrueType font's metrics and its glyphs as signed-distance bitmaps, so text stays sharp at any
// size. Metrics are in ems: multiply by the font size in pixels. Needs no GL; the UI atlas uploads
// the bitmaps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace platform {

struct FontBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // top row first; 128 is the outline
};

struct FontGlyph {
    char32_t codePoint = 0;
    int fontIndex = 0;  // the glyph's index in the font file, for kerning
    float advance = 0;  // ems
    // The bitmap's quad relative to the pen on the baseline, y up, in ems.
    float left = 0, bottom = 0, right = 0, top = 0;
    FontBitmap bitmap;  // empty for blanks
};

class FontFace {
  public:
    static constexpr float kBakeSize = 40;  // pixels per em of the distance bitmaps
    static constexpr int kSdfPadding = 5;   // pixels of distance around each outline
    // Latin, Latin-1, Cyrillic, and the punctuation texts use.
    static const std::vector<std::pair<char32_t, char32_t>>& DefaultRanges();

    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Reads the file and its metrics, and starts baking the ranges' bitmaps on other threads; false
    // with `error` set when the file is missing or bad.
    bool Load(const std::filesystem::path& file, std::string& error,
              const std::vector<std::pair<char32_t, char32_t>>& ranges = DefaultRanges());

    float Ascent() const { return ascent_; }    // ems above the baseline
    float Descent() const { return descent_; }  // ems below the baseline (negative)
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    bool Has(char32_t codePoint) const;
    // The glyph for the code point, or the replacement glyph when the font lacks it (once baked).
    const FontGlyph& Get(char32_t codePoint) const;
    float Kerning(const FontGlyph& left, const FontGlyph& right) const;  // ems
    // Width of one line of UTF-8 text at `size` pixels per em, kerning included; stops at a newline.
    float MeasureLine(std::string_view text, float size) const;
    // Every glyph with its bitmap: waits for the baking to finish.
    const std::vector<FontGlyph>& Glyphs() const {
        WaitForBitmaps();
        return glyphs_;
    }
    void WaitForBitmaps() const;

  private:
    void BakeBitmaps();

    mutable std::thread baker_;
    std::vector<uint8_t> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float emScale_ = 0;  // font units to ems
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::vector<FontGlyph> glyphs_;
    std::vector<int16_t> low_;  // code points below kLow -> glyph slot, -1 none
    std::unordered_map<char32_t, int> high_;
    int fallback_ = 0;
    static constexpr char32_t kLow = 0x500;
};

}  // namespace platform
