// How big a canvas unit is on the screen: a fixed number of pixels, or scaled so that a reference
// resolution fits the screen, matching its width (0), its height (1) or a blend of the two in between.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UIComponent.h"

namespace platform {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public UIComponent {
  public:
    static void Register();

    CanvasScaler() : UIComponent(UIKind::Scaler) {}

    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // pixels per unit, for a constant pixel size
    glm::vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    // Pixels per canvas unit on a screen of this size.
    float ScaleFor(glm::vec2 screen) const;
};

}  // namespace platform
