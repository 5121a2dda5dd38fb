// How many pixels the page's canvas draws: its CSS size times the device's pixel ratio, scaled down
// (keeping its shape) to at most a cap of pixels, so a phone's dense screen is not drawn at 4K.
#pragma once

namespace platform {

struct CanvasPixels {
    int width = 1, height = 1;
};

// A full-HD frame: what a desktop monitor shows at 1:1, and more than a phone's GPU keeps up with.
inline constexpr double kMaxCanvasPixels = 1920.0 * 1080.0;

CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double pixelRatio,
                             double maxPixels = kMaxCanvasPixels);

}  // namespace platform
