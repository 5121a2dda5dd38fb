/*
 * Keeps each root canvas as a flat list of nodes in which a subtree is the index range from a node
 * to its `end`. Update first compares two version counters, walks the lists only when one moved,
 * and rebuilds only when the walk finds a difference; it then sorts the canvases and lays out
 * those whose inputs changed. Nodes hold raw pointers to elements, so they may be followed only
 * while Current() holds. Raycast reads the same lists backwards.
 */
#include "platform/ui/UITree.h"

#include <algorithm>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutInputs.h"
#include "platform/ui/LayoutPass.h"
#include "platform/ui/Mask.h"
#include "platform/ui/SortingLayers.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {
namespace {

bool Alive(const SceneObject* o) {
    return o->ActiveSelf() && !o->IsDestroyed();
}

// What a behaviour is to the UI, found once per type: a cast that fails searches the type's whole
// family, and a rebuild asks it of every behaviour under every canvas.
struct TypeKind {
    const std::type_info* type;
    bool ui, text, image;
};

// The reference is good only until the next call, which may grow the list and move it.
const TypeKind& KindOf(Behaviour& b) {
    thread_local std::vector<TypeKind> known;
    const std::type_info& type = typeid(b);
    for (const TypeKind& k : known)
        if (k.type == &type) return k;
    known.push_back({&type, dynamic_cast<UIComponent*>(&b) != nullptr, dynamic_cast<Text*>(&b) != nullptr,
                     dynamic_cast<Image*>(&b) != nullptr});
    return known.back();
}

// A disabled canvas on the way up doesn't end the search; an enabled one above it still counts.
bool InsideAnotherCanvas(const Canvas& canvas) {
    for (SceneObject* o = canvas.Object().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetBehaviour<Canvas>())
            if (c->IsActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void UITree::AddCanvas(Canvas* canvas) {
    for (auto& c : canvases_)
        if (c->canvas == canvas) return;
    auto c = std::make_unique<CanvasNodes>();
    c->canvas = canvas;
    c->sequence = nextSequence_++;
    canvases_.push_back(std::move(c));
    // The structure version starts at 1 and only rises, so 0 never matches and the next Update
    // rebuilds.
    version_ = 0;
}

void UITree::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const std::unique_ptr<CanvasNodes>& c) { return c->canvas == canvas; });
    // The order holds plain pointers to the nodes just freed. Until the next Update there is
    // nothing to draw or hit.
    order_.clear();
    version_ = 0;
}

bool UITree::Current() const {
    return version_ == UIComponent::StructureVersion();
}

size_t UITree::NodeCount() const {
    size_t n = 0;
    for (auto* c : order_)
        n += c->nodes.size();
    return n;
}

// Walks each list in order, so an object is looked at only once its parent, already checked, still
// holds it: nothing freed is ever touched.
bool UITree::ShapeChanged() const {
    if (!Current()) return true;
    for (auto& c : canvases_) {
        const std::vector<UINode>& nodes = c->nodes;
        for (uint32_t i = 0; i < nodes.size(); ++i) {
            const UINode& n = nodes[i];
            if (Alive(n.object) != n.active) return true;
            if (!n.active) continue;
            const auto& kids = n.object->Children();
            // The walk below can't notice children missing from the end of the list; the count
            // does.
            if (kids.size() != n.childCount) return true;
            // The first child follows its parent, and each child's `end` is where the next sibling
            // starts. If child 1 ends at 3, its sibling must be node 3.
            uint32_t at = i + 1;
            for (SceneObject* kid : kids) {
                if (at >= n.end || nodes[at].object != kid) return true;
                at = nodes[at].end;
            }
        }
    }
    return false;
}

void UITree::AddSubtree(CanvasNodes& c, SceneObject* object, int32_t parent) {
    uint32_t index = uint32_t(c.nodes.size());
    c.nodes.emplace_back();
    {
        // This reference must not outlive the block: adding children grows the list and may move
        // it, so the node is reached by index afterwards.
        UINode& n = c.nodes.back();
        n.object = object;
        n.parent = parent;
        n.childCount = uint32_t(object->Children().size());
        n.active = Alive(object);
        if (!n.active) {
            n.end = index + 1;
            return;
        }
        for (Behaviour* b : object->Behaviours()) {
            if (!b->IsActiveAndEnabled()) continue;
            const TypeKind& kind = KindOf(*b);
            if (!kind.ui) continue;
            auto* u = static_cast<UIComponent*>(b);
            // The casts trust Kind() alone, so a class must give its constructor the kind it
            // really derives from. The first enabled element of each kind wins.
            switch (u->Kind()) {
                case UIKind::Rect:
                    if (!n.rect) n.rect = static_cast<UIRect*>(u);
                    break;
                case UIKind::Graphic:
                    if (!n.graphic) {
                        n.graphic = static_cast<Graphic*>(u);
                        n.text = kind.text ? static_cast<Text*>(u) : nullptr;
                        n.image = kind.image ? static_cast<Image*>(u) : nullptr;
                    }
                    break;
                case UIKind::Mask:
                    if (!n.mask) n.mask = static_cast<Mask*>(u);
                    break;
                case UIKind::LayoutGroup:
                    if (!n.layout) n.layout = static_cast<VerticalLayoutGroup*>(u);
                    break;
                case UIKind::Fitter:
                    if (!n.fitter) n.fitter = static_cast<ContentSizeFitter*>(u);
                    break;
                case UIKind::LayoutElement:
                    if (!n.element) n.element = static_cast<LayoutElement*>(u);
                    break;
                case UIKind::Scaler:
                    // Only the canvas's own object, which has no parent node, can supply the
                    // scaler.
                    if (parent < 0 && !c.scaler) c.scaler = static_cast<CanvasScaler*>(u);
                    break;
                default:
                    break;
            }
        }
        if (n.graphic) c.targets.push_back(index);
        if (n.layout || n.fitter || n.element) c.extras.push_back(index);
    }
    for (SceneObject* child : object->Children())
        AddSubtree(c, child, int32_t(index));
    c.nodes[index].end = uint32_t(c.nodes.size());
}

void UITree::Rebuild() {
    ++rebuilds_;
    version_ = UIComponent::StructureVersion();
    for (auto& c : canvases_) {
        c->nodes.clear();
        c->targets.clear();
        c->extras.clear();
        c->measured.clear();
        c->scaler = nullptr;
        // Forces a layout before the kept inputs are compared again, as they may describe the old
        // nodes.
        c->settled = false;
        // A canvas inside another gets no nodes of its own; its objects are listed in the outer
        // canvas's walk.
        c->root = !InsideAnotherCanvas(*c->canvas);
        if (c->root) AddSubtree(*c, &c->canvas->Object(), -1);
        c->seen.resize(c->nodes.size());
    }
    order_.clear();
    for (auto& c : canvases_)
        if (c->root) order_.push_back(c.get());
}

void UITree::Sort() {
    // Camera canvases first: the world they sit in is drawn before the overlays.
    auto key = [](const CanvasNodes* c) {
        const Canvas& k = *c->canvas;
        // Compared left to right; the sequence is unique, so canvases equal in all else keep the
        // order they were added in.
        return std::make_tuple(k.renderMode == RenderMode::ScreenCamera ? 0 : 1,
                               SortingLayers::IndexOf(k.sortingLayerName), k.sortingOrder, c->sequence);
    };
    // Insertion sort: a handful of canvases, nearly always in order already, and no allocation.
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && key(order_[j]) < key(order_[j - 1]); --j)
            std::swap(order_[j], order_[j - 1]);
}

void UITree::Update(glm::vec2 screen) {
    // Objects marked destroyed stay in the lists until they are freed; without UI elements of their
    // own (those leave at once) they change nothing meanwhile.
    if (!Current() || hierarchy_ != SceneObject::HierarchyVersion()) {
        // A moved hierarchy version alone doesn't mean these nodes changed, so the cheaper walk
        // decides whether to rebuild.
        if (ShapeChanged()) Rebuild();
        hierarchy_ = SceneObject::HierarchyVersion();
    }
    Sort();
    for (CanvasNodes* c : order_) {
        // A canvas whose last layout wrote a setting is laid out again even with equal inputs,
        // until a pass writes none.
        if (c->settled && !LayoutInputs::Changed(*c, screen)) continue;
        LayoutPass::LayOut(*c, screen);
        ++layouts_;
        LayoutInputs::Store(*c, screen);
        // Fitters and groups write their children's settings: a layout that changed one may have read
        // it before, so only one that changed none has settled.
        c->settled = !c->wrote;
    }
}

SceneObject* UITree::Raycast(glm::vec2 p) const {
    // After a structure change the graphics' pointers may be stale, so nothing is hit until the
    // next Update.
    if (!Current()) return nullptr;
    // Both loops run backwards, as what is drawn last lies on top.
    for (size_t ci = order_.size(); ci-- > 0;) {
        const CanvasNodes& c = *order_[ci];
        for (size_t ti = c.targets.size(); ti-- > 0;) {
            const UINode& n = c.nodes[c.targets[ti]];
            if (!n.graphic->raycastTarget || !n.screen.Contains(p)) continue;
            // A point cut off by a mask falls through to whatever lies beneath.
            if (n.clipped && !n.clip.Contains(p)) continue;
            return n.object;
        }
    }
    return nullptr;
}

}  // namespace platform
