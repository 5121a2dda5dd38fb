// The root of a UI tree: everything below it is laid out over the whole screen and drawn together.
// Canvases draw by sorting layer, then by order (higher on top), then in the order they were enabled;
// an overlay canvas draws over the world, a camera canvas in front of its camera (the front end's
// business: for layout it is an overlay the size of the screen). A canvas inside another is part of it.
#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/UIComponent.h"

namespace platform {

enum class RenderMode { ScreenOverlay = 0, ScreenCamera = 1 };

class Canvas : public UIComponent {
  public:
    static void Register();

    Canvas() : UIComponent(UIKind::Canvas) {}

    RenderMode renderMode = RenderMode::ScreenOverlay;
    ObjectRef camera;
    float planeDistance = 100;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // From the last layout.
    float ScaleFactor() const { return scaleFactor_; }
    glm::vec2 Size() const { return size_; }  // canvas units

  protected:
    void OnElementEnable() override;
    void OnElementDisable() override;

  private:
    friend class LayoutPass;
    float scaleFactor_ = 1;
    glm::vec2 size_{0};
};

}  // namespace platform
