#include "platform/ui/Register.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

void RegisterUITypes() {
    UIRect::Register();
    Canvas::Register();
    CanvasScaler::Register();
    Image::Register();
    Text::Register();
    Button::Register();
    Toggle::Register();
    ToggleGroup::Register();
    Scrollbar::Register();
    ScrollRect::Register();
    Mask::Register();
    VerticalLayoutGroup::Register();
    ContentSizeFitter::Register();
    LayoutElement::Register();
    FontAsset::Register();
}

}  // namespace platform
