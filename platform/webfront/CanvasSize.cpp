#include "platform/webfront/CanvasSize.h"

#include <algorithm>
#include <cmath>

namespace platform {

CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double pixelRatio, double maxPixels) {
    // A zero, negative or NaN ratio (an odd browser, a detached canvas) counts as 1.
    if (!(pixelRatio > 0) || !std::isfinite(pixelRatio)) pixelRatio = 1;
    double w = std::isfinite(cssWidth) ? std::max(cssWidth, 1.0) * pixelRatio : 1;
    double h = std::isfinite(cssHeight) ? std::max(cssHeight, 1.0) * pixelRatio : 1;
    if (w * h > maxPixels) {
        double scale = std::sqrt(maxPixels / (w * h));
        w *= scale;
        h *= scale;
    }
    return {std::max(1, int(std::floor(w))), std::max(1, int(std::floor(h)))};
}

}  // namespace platform
