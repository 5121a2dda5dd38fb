#include "platform/ui/Canvas.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/UISystem.h"

namespace platform {

void Canvas::OnElementEnable() {
    System().Tree().AddCanvas(this);
}

void Canvas::OnElementDisable() {
    System().Tree().RemoveCanvas(this);
}

void Canvas::Register() {
    EnumNames<RenderMode>::Set(
        {{"ScreenOverlay", RenderMode::ScreenOverlay}, {"ScreenCamera", RenderMode::ScreenCamera}});
    TypeRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("camera", &Canvas::camera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingLayerName", &Canvas::sortingLayerName)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace platform
