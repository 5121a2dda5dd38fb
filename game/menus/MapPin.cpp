/*
 * Places a UI element over a world object by projecting its position to the screen and converting
 * that to the parent's units.
 */
#include "game/menus/MapPin.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

void MapPin::Follow() {
    platform::Camera* camera = platform::Camera::Main();
    platform::SceneObject* parent = Object().Parent();
    if (!anchor || !camera || !parent) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(anchor->Position());
    auto& rect = platform::UIRect::Of(Object());
    const platform::Rect area = platform::UIRect::Of(*parent).ScreenRect();
    // Both anchors go to the parent's origin corner, so the position below counts from there.
    rect.anchorMin = rect.anchorMax = {0, 0};
    const glm::vec2 scale = rect.ParentPixelScale();
    if (scale.x <= 0 || scale.y <= 0) return;
    // Screen point (500, 300), parent corner (100, 100) and scale 2 give (200, 100).
    rect.anchoredPosition = (glm::vec2(screen) - glm::vec2(area.x, area.y)) / scale;
}

void MapPin::Register() {
    platform::TypeRegistry::Register<MapPin>("MapPin").Field("anchor", &MapPin::anchor);
}
