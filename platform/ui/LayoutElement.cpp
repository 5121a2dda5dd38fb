#include "platform/ui/LayoutElement.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void LayoutElement::Register() {
    TypeRegistry::Register<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
}

}  // namespace platform
