// Stacks its active children from the top down, `spacing` apart, inside its padding (left, right, top,
// bottom), and places them by childAlignment. Controlling a child's width or height sets it to what the
// child prefers (its text's needs, its own group's, its layout element's, or else its present size);
// forcing expansion shares out the room left over. The group sets its children's rectangles each layout.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/Text.h"
#include "platform/ui/UIComponent.h"

namespace platform {

class VerticalLayoutGroup : public UIComponent {
  public:
    static void Register();

    VerticalLayoutGroup() : UIComponent(UIKind::LayoutGroup) {}
    glm::vec4 padding{0};  // left, right, top, bottom
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;
};

}  // namespace platform
