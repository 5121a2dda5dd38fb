#include "platform/frontend/FaceMetrics.h"

namespace platform {

float FaceMetrics::Advance(std::string_view, char32_t c, float size, bool bold) const {
    const FontFace& face = bold && bold_ && !bold_->Glyphs().empty() ? *bold_ : face_;
    return face.Get(c).advance * size;
}

float FaceMetrics::LineHeight(std::string_view, float size) const {
    return face_.LineHeight() * size;
}

float FaceMetrics::Ascent(std::string_view, float size) const {
    return face_.Ascent() * size;
}

}  // namespace platform
