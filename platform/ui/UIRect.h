// The rectangle of a UI element, placed within its parent's: anchors (fractions of the parent's
// rectangle), a pivot (a fraction of its own), a position of the pivot from the anchors and a size
// beyond the anchors' span, all in canvas units; the object's local scale scales it about the pivot
// (its local position and rotation are not used). An object under a canvas without one fills its
// parent. The layout works out the screen rectangle every frame.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"
#include "platform/ui/UIComponent.h"

namespace platform {

class SceneObject;

class UIRect : public UIComponent {
  public:
    static void Register();

    UIRect() : UIComponent(UIKind::Rect) {}

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};

    // The object's rectangle, added when it has none.
    static UIRect& Of(SceneObject& object);

    // Anchors at the parent's corners, no offsets: the rectangle fills its parent.
    void Stretch();
    // Keeps the anchors and changes sizeDelta so the rectangle gets this size (in canvas units), as far
    // as the last layout knows the parent's size.
    void SetSize(glm::vec2 size);

    // From the last layout.
    Rect ScreenRect() const { return out_.screenRect; }
    glm::vec2 Size() const { return out_.size; }              // canvas units
    glm::vec2 PixelScale() const { return out_.pixelScale; }  // screen pixels per unit, scale included
    // Where drawing of this element is cut off by masks above it; Clipped() is false when nothing is.
    Rect ClipRect() const { return out_.clipRect; }
    bool Clipped() const { return out_.clipped; }
    bool Contains(glm::vec2 screen) const { return out_.screenRect.Contains(screen); }
    // A screen point in this rectangle's units, from its pivot.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    // A screen point as fractions of this rectangle: (0,0) its lower left, (1,1) its upper right.
    glm::vec2 ScreenToNormalized(glm::vec2 screen) const;
    // The screen rectangle where the last layout would now put it, after anchoredPosition changed since.
    Rect CurrentScreenRect() const;
    glm::vec2 ParentPixelScale() const { return out_.parentPixelScale; }
    // False until its first layout; a copy made by instantiation waits for its own.
    bool LaidOut() const { return out_.laidOut; }

  private:
    friend class LayoutPass;
    struct Computed {
        Computed() = default;
        Computed(const Computed&) {}
        Computed& operator=(const Computed&) { return *this; }
        Rect screenRect;
        glm::vec2 size{0};
        glm::vec2 pixelScale{1};
        glm::vec2 parentPixelScale{1};
        glm::vec2 parentSize{0};
        glm::vec2 laidOutPosition{0};
        glm::vec2 pivotScreen{0};
        Rect clipRect;
        bool clipped = false;
        bool laidOut = false;
    };
    Computed out_;
};

}  // namespace platform
