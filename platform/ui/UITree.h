// The UI's view of the scene: for every canvas, its objects flattened in drawing order (parents before
// children, earlier siblings first) with the UI elements each one holds. It is rebuilt only when the
// scene changed shape (an element enabled or disabled, an object added, moved, activated or gone) and
// laid out again when anything its layout reads changed. Raycasts walk it from the top.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/UIRectInputs.h"

namespace platform {

class SceneObject;
class Canvas;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class Image;
class LayoutElement;
class Mask;
class Text;
class UIRect;
class VerticalLayoutGroup;

struct UINode {
    SceneObject* object = nullptr;
    UIRect* rect = nullptr;
    bool active = false;  // an inactive object is a leaf: its children are not listed
    Graphic* graphic = nullptr;
    Text* text = nullptr;    // the graphic, when it is a text
    Image* image = nullptr;  // or when it is an image
    Mask* mask = nullptr;
    VerticalLayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    int32_t parent = -1;
    uint32_t end = 0;         // one past its last descendant
    uint32_t childCount = 0;  // the object's children, inactive ones included
    bool measured = false;    // its text's size was asked for by the last layout

    // From the layout. Own units are the rectangle's, measured from its pivot.
    glm::vec2 localMin{0}, size{0};
    glm::vec2 origin{0};  // the pivot on the screen
    glm::vec2 scale{1};   // pixels per own unit
    Rect screen;
    Rect clip;
    bool clipped = false;
};

struct CanvasNodes {
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    bool root = true;  // false: inside another canvas, and drawn as part of it
    uint32_t sequence = 0;
    std::vector<UINode> nodes;
    std::vector<UIRectInputs> seen;     // each node's rectangle and scale as the last layout left them
    std::vector<uint32_t> targets;      // nodes with a graphic, in drawing order
    std::vector<uint32_t> extras;       // nodes with layout settings besides their rectangle
    std::vector<uint32_t> measured;     // nodes whose text the last layout measured
    std::vector<unsigned char> inputs;  // what else the last layout read, see LayoutInputs
    bool settled = false;               // laying out again with the same inputs would change nothing
    bool wrote = false;  // the last layout changed a setting it decides (a fitter's, a group's)
};

class UITree {
  public:
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // Rebuilds what changed shape, then lays out every canvas for a screen of this size (unless
    // nothing the layout reads changed since it was last laid out).
    void Update(glm::vec2 screen);
    // Root canvases, bottom first, as of the last update.
    const std::vector<CanvasNodes*>& DrawOrder() const { return order_; }
    // The top-most raycast target under a screen point, as of the last update; null for none.
    SceneObject* Raycast(glm::vec2 screen) const;
    // The graphics' pointers are good only while this holds.
    bool Current() const;
    size_t NodeCount() const;
    uint64_t Rebuilds() const { return rebuilds_; }
    uint64_t Layouts() const { return layouts_; }

  private:
    bool ShapeChanged() const;
    void Rebuild();
    void AddSubtree(CanvasNodes& c, SceneObject* object, int32_t parent);
    void Sort();

    std::vector<std::unique_ptr<CanvasNodes>> canvases_;
    std::vector<CanvasNodes*> order_;
    uint64_t version_ = 0;
    uint64_t hierarchy_ = ~uint64_t(0);  // the scene objects' hierarchy version the nodes were checked at
    uint32_t nextSequence_ = 0;
    uint64_t rebuilds_ = 0;
    uint64_t layouts_ = 0;
};

}  // namespace platform
