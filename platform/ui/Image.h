// A coloured rectangle, optionally showing a picture (named by its sprite path, for the front end). A
// sliced picture keeps its borders (left, bottom, right, top, in canvas units) unstretched; a filled one
// shows only the fraction fillAmount of itself, from the left or from the bottom. A gradient runs from
// its colour (left or bottom) to gradientColor (right or top); the tint applies to both ends.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class FillMethod { Horizontal = 0, Vertical = 1 };
enum class Gradient { None = 0, Horizontal = 1, Vertical = 2 };

class Image : public Graphic {
  public:
    static void Register();

    std::string sprite;
    bool sliced = false;
    glm::vec4 border{0};
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    Gradient gradient = Gradient::None;
    Color gradientColor;

    Color DrawGradientColor() const { return gradientColor * Tint(); }
};

}  // namespace platform
