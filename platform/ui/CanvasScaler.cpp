#include "platform/ui/CanvasScaler.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Maths.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blending in log space makes a match of 0.5 treat a wider and a taller screen alike.
    float logW = Log2(screen.x / referenceResolution.x);
    float logH = Log2(screen.y / referenceResolution.y);
    float t = Clamp01(matchWidthOrHeight);
    return Exp2(logW + (logH - logW) * t);
}

void CanvasScaler::Register() {
    EnumNames<ScaleMode>::Set({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                               {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    TypeRegistry::Register<CanvasScaler>("CanvasScaler")
        .Field("scaleMode", &CanvasScaler::scaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace platform
