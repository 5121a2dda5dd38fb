// The size of what is drawn, in the units pointer positions arrive in and in pixels of the drawable.
#pragma once

namespace platform {

struct WindowMetrics {
    int windowWidth = 1, windowHeight = 1;  // in the units the host reports pointer positions in
    int pixelWidth = 1, pixelHeight = 1;    // of the drawable
};

}  // namespace platform
