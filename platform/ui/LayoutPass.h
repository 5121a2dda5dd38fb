// Lays out one canvas: works out every rectangle on the screen from the top down, lets content size
// fitters size their rectangles and layout groups place their children on the way, and passes masks'
// clipping down. Results go into the nodes and into each element's UIRect.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UITree.h"

namespace platform {

class LayoutPass {
  public:
    static void LayOut(CanvasNodes& canvas, glm::vec2 screen);

  private:
    static void Place(UINode& n, const UINode& parent, UIRectInputs& seen);
    static void WriteBack(const UINode& n, const UINode& parent);
    static void Fit(CanvasNodes& c, uint32_t index);
    static void Arrange(CanvasNodes& c, uint32_t index);
    // What a node asks for, in its own units, inside a parent of this size and scale.
    static float PreferredWidth(CanvasNodes& c, uint32_t index, glm::vec2 parentSize, glm::vec2 parentScale);
    static float PreferredHeight(CanvasNodes& c, uint32_t index, float width, glm::vec2 parentSize,
                                 glm::vec2 parentScale, bool minimum);
    static float GroupHeight(CanvasNodes& c, uint32_t index, float width, glm::vec2 scale, bool minimum);
    static float ChildWidth(CanvasNodes& c, uint32_t group, uint32_t child, float inner, glm::vec2 groupSize,
                            glm::vec2 groupScale);
    static bool InLayout(const UINode& n);
};

}  // namespace platform
