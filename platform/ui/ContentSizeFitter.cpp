#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void ContentSizeFitter::Register() {
    TypeRegistry::Register<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace platform
