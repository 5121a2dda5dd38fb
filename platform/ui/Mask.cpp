#include "platform/ui/Mask.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void Mask::Register() {
    TypeRegistry::Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace platform
