// The UI model's font metrics from the real glyphs of the front end's font, so texts are laid out
// with the advances they are drawn with: bold ones from the bold face when it has loaded (else the
// regular advances, as bold is then drawn thicker, not wider). Needs no GL: a headless run may
// install it too.
#pragma once

#include "platform/frontend/FontFace.h"
#include "platform/ui/FontMetrics.h"

namespace platform {

class FaceMetrics : public FontMetrics {
  public:
    explicit FaceMetrics(const FontFace& face, const FontFace* bold = nullptr) : face_(face), bold_(bold) {}
    float Advance(std::string_view font, char32_t c, float size, bool bold) const override;
    float LineHeight(std::string_view font, float size) const override;
    float Ascent(std::string_view font, float size) const override;

  private:
    const FontFace& face_;
    const FontFace* bold_;
};

}  // namespace platform
