// A coloured rectangle, optionally showing a picture (named by its sprite path, for the front end). A
// sliced picture keeps its borders (left, bottom, right, top, in canvas units) unstretched; a filled one
// shows only the fraction fillAmount of itself, from the left or from the bottom.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
  public:
    std::string sprite;
    bool sliced = false;
    glm::vec4 border{0};
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
};

}  // namespace platform
