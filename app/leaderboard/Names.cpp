#include "app/leaderboard/Names.h"

#include <array>
#include <string_view>
#include <vector>

namespace leaderboard {
namespace {

// Decodes the whole text, or returns false on anything that is not well-formed UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
bool Decode(const std::string& text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= text.size()) return false;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((n & 0xC0) != 0x80) return false;
            c = (c << 6) | (n & 0x3F);
        }
        static constexpr std::array<char32_t, 4> smallest = {0, 0x80, 0x800, 0x10000};
        if (c < smallest[size_t(extra)] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += size_t(extra) + 1;
    }
    return true;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Controls, and the characters that show nothing or reorder what is around them: a name made of
// them looks like someone else's, or like nothing at all.
bool IsHidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F ||
           c == 0x1160 || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFFF) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF) ||
           (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000 || (IsSpace(c) && c != ' ');
}

// Lower case, with the digits and signs people write for letters read as those letters; anything
// else that is not a letter is dropped, so spacing a word out does not hide it.
std::u32string Folded(const std::vector<char32_t>& name) {
    std::u32string out;
    for (char32_t c : name) {
        if (c >= 'A' && c <= 'Z') c += 32;
        if (c >= 0x410 && c <= 0x42F) c += 32;
        if (c == 0x401) c = 0x451;
        switch (c) {
            case '0':
                c = 'o';
                break;
            case '1':
            case '!':
            case '|':
                c = 'i';
                break;
            case '3':
                c = 'e';
                break;
            case '4':
            case '@':
                c = 'a';
                break;
            case '5':
            case '$':
                c = 's';
                break;
            case '7':
                c = 't';
                break;
            default:
                break;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 0x430 && c <= 0x451)) out += c;
    }
    return out;
}

// Kept short on purpose: a filter, not a censor.
const std::vector<std::u32string>& Blocked() {
    static const std::vector<std::u32string> words = {
        U"fuck", U"shit", U"cunt", U"nigger", U"nigga", U"faggot", U"whore", U"bitch", U"hitler", U"хуй",
        U"хуе",  U"пизд", U"бляд", U"блять",  U"ебат",  U"ёбан",   U"еблан", U"сука",  U"пидор",  U"пидар",
    };
    return words;
}

}  // namespace

bool IsCleanUtf8(const std::string& text) {
    std::vector<char32_t> decoded;
    decoded.reserve(text.size());
    if (!Decode(text, decoded)) return false;
    for (char32_t c : decoded)
        if (c == 0) return false;
    return true;
}

std::optional<std::string> CheckName(const std::string& name, std::string& error) {
    std::vector<char32_t> decoded;
    if (name.size() > 256 || !Decode(name, decoded)) {
        error =
            name.size() > 256 ? "A name can have at most 16 characters." : "A name must be ordinary text.";
        return std::nullopt;
    }
    size_t first = 0, last = decoded.size();
    while (first < last && IsSpace(decoded[first]))
        ++first;
    while (last > first && IsSpace(decoded[last - 1]))
        --last;
    const std::vector<char32_t> trimmed(decoded.begin() + long(first), decoded.begin() + long(last));
    if (trimmed.empty()) return error = "Please enter a name.", std::nullopt;
    for (char32_t c : trimmed)
        if (IsHidden(c)) return error = "A name cannot hold control or invisible characters.", std::nullopt;
    if (trimmed.size() > size_t(kMaxNameCharacters))
        return error = "A name can have at most 16 characters.", std::nullopt;
    const std::u32string folded = Folded(trimmed);
    for (const std::u32string& word : Blocked())
        if (folded.find(word) != std::u32string::npos)
            return error = "Please choose another name.", std::nullopt;
    std::string out;
    for (char32_t c : trimmed) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace leaderboard
