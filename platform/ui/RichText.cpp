#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>

#include "platform/core/Chars.h"

namespace platform {
namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// The web's basic colour names.
constexpr NamedColor kNames[] = {
    {"red", 0xff0000},     {"green", 0x008000},    {"blue", 0x0000ff},      {"yellow", 0xffff00},
    {"orange", 0xffa500},  {"white", 0xffffff},    {"black", 0x000000},     {"grey", 0x808080},
    {"gray", 0x808080},    {"cyan", 0x00ffff},     {"aqua", 0x00ffff},      {"magenta", 0xff00ff},
    {"fuchsia", 0xff00ff}, {"purple", 0x800080},   {"brown", 0xa52a2a},     {"lime", 0x00ff00},
    {"maroon", 0x800000},  {"navy", 0x000080},     {"olive", 0x808000},     {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"darkblue", 0x0000a0}, {"lightblue", 0xadd8e6},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char above
    // 127 can have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one matching pair of quotes. The size check keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    float f = 0;
    auto [end, ec] = platform::FromChars(v.data(), v.data() + v.size(), f);
    if (ec != std::errc() || end != v.data() + v.size() || !(f > 0) || f > 10000) return false;
    out = f;
    return true;
}

// The look of one run of text. A size of 0 means no size tag is open, which is unambiguous because
// ParseSize accepts only positive sizes. The colour counts in comparisons only when hasColor is
// set.
struct Style {
    Color color;
    bool hasColor = false;
    float size = 0;
    bool bold = false, italic = false;
    bool operator==(const Style& o) const {
        return hasColor == o.hasColor && (!hasColor || color == o.color) && size == o.size &&
               bold == o.bold && italic == o.italic;
    }
};

class Parser {
  public:
    Parser(std::string& plain, std::vector<TextSpan>& spans) : plain_(plain), spans_(spans) {}

    void Run(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '<') {
                // Stopping at either bracket means a '<' followed by another '<' is plain text: in
                // "1 < 2 <b>x" the first stays and the second still opens a tag.
                size_t close = s.find_first_of("<>", i + 1);
                if (close != std::string_view::npos && s[close] == '>' &&
                    Apply(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // For a refused tag only the '<' is added here; the rest follows as ordinary
            // characters.
            Append(s[i]);
            ++i;
        }
        // The last run has no style change after it to end it.
        Close();
    }

  private:
    // True when the tag is one we know, well formed, and (for a closing tag) closes something.
    bool Apply(std::string_view tag) {
        if (tag.empty()) return false;
        // Each kind of tag closes on its own, with no check of nesting: in "<b><i>x</b>y" the y is
        // italic only. A closing tag with nothing open is refused and so appears as text.
        if (tag[0] == '/') {
            std::string_view name = tag.substr(1);
            if (EqualsNoCase(name, "color") && !colors_.empty()) {
                colors_.pop_back();
                return true;
            }
            if (EqualsNoCase(name, "size") && !sizes_.empty()) {
                sizes_.pop_back();
                return true;
            }
            if (EqualsNoCase(name, "b") && bold_ > 0) return --bold_, true;
            if (EqualsNoCase(name, "i") && italic_ > 0) return --italic_, true;
            return false;
        }
        // Counted rather than flagged, so in "<b><b>x</b>y" the y is still bold. Spaces are not
        // trimmed, so "<b >" is not a tag.
        if (EqualsNoCase(tag, "b")) return ++bold_, true;
        if (EqualsNoCase(tag, "i")) return ++italic_, true;
        size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
        if (EqualsNoCase(name, "color")) {
            Color c;
            if (!ParseColor(Unquote(value), c)) return false;
            colors_.push_back(c);
            return true;
        }
        if (EqualsNoCase(name, "size")) {
            float f;
            if (!ParseSize(value, f)) return false;
            sizes_.push_back(f);
            return true;
        }
        return false;
    }

    Style Current() const {
        Style st;
        if (!colors_.empty()) st.color = colors_.back(), st.hasColor = true;
        if (!sizes_.empty()) st.size = sizes_.back();
        st.bold = bold_ > 0;
        st.italic = italic_ > 0;
        return st;
    }

    void Append(char c) {
        Style st = Current();
        // Styles are compared only when a character arrives, so tags with nothing between them do
        // not split a run: "a<b></b>b" is one span.
        if (!open_ || !(st == style_)) {
            Close();
            style_ = st;
            open_ = true;
            begin_ = uint32_t(plain_.size());
        }
        plain_.push_back(c);
    }

    void Close() {
        if (!open_) return;
        open_ = false;
        uint32_t end = uint32_t(plain_.size());
        if (end == begin_) return;
        if (!spans_.empty() && spans_.back().end == begin_) {
            TextSpan& last = spans_.back();
            Style prev{last.color, last.hasColor, last.size, last.bold, last.italic};
            if (prev == style_) {
                last.end = end;
                return;
            }
        }
        spans_.push_back(
            {begin_, end, style_.color, style_.hasColor, style_.size, style_.bold, style_.italic});
    }

    std::string& plain_;
    std::vector<TextSpan>& spans_;
    // Open colours and sizes, innermost last; closing one brings back the one around it.
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int bold_ = 0, italic_ = 0;
    Style style_;
    bool open_ = false;
    uint32_t begin_ = 0;
};

}  // namespace

// Takes "#rrggbb", "#rrggbbaa" or a name from the table, in either case of letters. Quotes must
// already be gone. On failure out is left untouched.
bool ParseColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        // These two lengths guarantee that the digits come in pairs, so text[i + 1] below stays in
        // range. With 7 characters alpha keeps its 1.
        if (text.size() != 7 && text.size() != 9) return false;
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
            int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return false;
            // "#ff8000" gives 255, 128 and 0, so about (1, 0.502, 0).
            ch[k] = float(hi * 16 + lo) / 255.0f;
        }
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    for (const NamedColor& n : kNames) {
        if (EqualsNoCase(text, n.name)) {
            out = Color(float((n.rgb >> 16) & 0xff) / 255.0f, float((n.rgb >> 8) & 0xff) / 255.0f,
                        float(n.rgb & 0xff) / 255.0f, 1.0f);
            return true;
        }
    }
    return false;
}

void ParseRichText(std::string_view source, std::string& plain, std::vector<TextSpan>& spans) {
    // Both outputs are emptied first, so offsets start at 0. source must therefore not be a view
    // into plain.
    plain.clear();
    spans.clear();
    Parser(plain, spans).Run(source);
}

}  // namespace platform
