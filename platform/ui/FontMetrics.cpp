/*
 * Supplies fallback measures as fixed fractions of the font size, and keeps the current metrics as
 * a process-wide, unowned pointer with a replacement counter.
 */
#include "platform/ui/FontMetrics.h"

namespace platform {
namespace {

const FontMetrics defaultMetrics;
const FontMetrics* current = &defaultMetrics;
uint32_t version = 1;

}  // namespace

float FontMetrics::Advance(std::string_view, char32_t c, float size, bool) const {
    return c == U'\n' ? 0.0f : 0.55f * size;
}

float FontMetrics::LineHeight(std::string_view, float size) const {
    return 1.2f * size;
}

float FontMetrics::Ascent(std::string_view, float size) const {
    return 0.95f * size;
}

const FontMetrics& FontMetrics::Current() {
    return *current;
}

void FontMetrics::SetCurrent(const FontMetrics* metrics) {
    // The counter rises even when the same metrics are set again.
    current = metrics ? metrics : &defaultMetrics;
    ++version;
}

uint32_t FontMetrics::Version() {
    return version;
}

}  // namespace platform
