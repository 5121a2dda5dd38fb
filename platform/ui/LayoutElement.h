// What an element asks of the layout group it is in: sizes it prefers and needs (in canvas units, a
// negative value says nothing), or to be left out of the group altogether.
#pragma once

#include "platform/ui/UIComponent.h"

namespace platform {

class LayoutElement : public UIComponent {
  public:
    static void Register();

    LayoutElement() : UIComponent(UIKind::LayoutElement) {}
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
};

}  // namespace platform
