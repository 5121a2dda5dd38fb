/*
 * Decodes by the lead byte's length class, adds six bits per continuation byte and range-checks
 * the result last.
 */
#include "platform/frontend/Utf8.h"

namespace platform {

char32_t NextCodePoint(std::string_view text, size_t& i) {
    constexpr char32_t kBad = 0xFFFD;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must keep i below text.size(), as this read is not bounds-checked.
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kBad;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence stays unread: E2 41 gives U+FFFD, then A.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kBad;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    // Rejects overlong forms: C0 80 yields 0, below the two-byte minimum of 0x80.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
    return cp;
}

}  // namespace platform
