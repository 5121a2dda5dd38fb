// Sizes its own rectangle to what its content wants: the preferred (or minimum) size of its text or of
// its layout group, in either direction. The usual use: a scroll area's content that grows with its
// list.
#pragma once

#include "platform/ui/UIComponent.h"

namespace platform {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public UIComponent {
  public:
    static void Register();

    ContentSizeFitter() : UIComponent(UIKind::Fitter) {}
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace platform
