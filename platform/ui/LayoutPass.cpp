/*
 * Computes where a canvas's active nodes lie in one walk over the node array, where a parent must
 * come before its children. Each node is placed from its parent's finished values, then its fitter
 * may resize it, then its layout group writes the children's anchors, sizes and positions, which
 * they read when their turn comes. Sizes are in canvas units; the scale passed down from the root
 * turns them into pixels. The outcome is copied to the UIRect components, and the canvas notes
 * which texts were measured and whether a setting was changed.
 */
#include "platform/ui/LayoutPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {
namespace {

glm::vec2 ScaleOf(const SceneObject& o) {
    glm::vec3 s = o.LocalScale();
    return {s.x, s.y};
}

// The size a rectangle has in a parent of this size, by its own settings.
glm::vec2 OwnSize(const UIRect& r, glm::vec2 parentSize) {
    return (r.anchorMax - r.anchorMin) * parentSize + r.sizeDelta;
}

// A setting the layout itself decides; noted when it changes, since something may have read it before.
template <class T>
void Write(CanvasNodes& c, T& setting, const T& value) {
    // Comparing first keeps `wrote` false once the layout has settled.
    if (setting == value) return;
    setting = value;
    c.wrote = true;
}

void Measured(CanvasNodes& c, uint32_t index) {
    // A text can be measured by its own fitter and by several groups above it; the flag lists it
    // once.
    if (c.nodes[index].measured) return;
    c.nodes[index].measured = true;
    c.measured.push_back(index);
}

// Kept between layouts so arranging allocates nothing once it has seen its largest group.
thread_local std::vector<glm::vec2> childSizes;

}  // namespace

// Positions are relative to the pivot, which is the node's origin. In a parent 400 wide starting
// at 0, anchors 0 to 1, sizeDelta -20 and pivot 0.5 give size 380, pivot at 200 and localMin -190,
// so the node spans 10 to 390.
void LayoutPass::Place(UINode& n, const UINode& p, UIRectInputs& seen) {
    // Comes first because the scale used below is read from what is kept here.
    seen.Keep(n.rect, *n.object);
    if (const UIRect* r = n.rect) {
        glm::vec2 a0 = p.localMin + r->anchorMin * p.size;
        glm::vec2 a1 = p.localMin + r->anchorMax * p.size;
        n.size = a1 - a0 + r->sizeDelta;
        glm::vec2 pivotAt = a0 + (a1 - a0) * r->pivot + r->anchoredPosition;
        n.localMin = -n.size * r->pivot;
        n.scale = p.scale * seen.scale;
        // Uses the parent's scale, not the node's: a node's own scale acts around its pivot and
        // must not move it.
        n.origin = p.origin + p.scale * pivotAt;
    } else {
        n.size = p.size;
        n.localMin = p.localMin;
        n.scale = p.scale;
        n.origin = p.origin;
    }
    n.screen = Rect::FromCorners(n.origin + n.scale * n.localMin, n.origin + n.scale * (n.localMin + n.size));
    // A mask clips its children, not itself, and nested masks narrow the clip to their common
    // part.
    if (p.mask) {
        n.clip = p.clipped ? p.clip.Intersect(p.screen) : p.screen;
        n.clipped = true;
    } else {
        n.clip = p.clip;
        n.clipped = p.clipped;
    }
}

void LayoutPass::WriteBack(const UINode& n, const UINode& p) {
    UIRect* r = n.rect;
    if (!r) return;
    auto& out = r->out_;
    out.screenRect = n.screen;
    out.size = n.size;
    out.pixelScale = n.scale;
    out.parentPixelScale = p.scale;
    out.parentSize = p.size;
    out.laidOutPosition = r->anchoredPosition;
    out.pivotScreen = n.origin;
    out.clipRect = n.clip;
    out.clipped = n.clipped;
    out.laidOut = true;
}

void LayoutPass::LayOut(CanvasNodes& c, glm::vec2 screen) {
    if (c.nodes.empty()) return;
    float factor = c.scaler ? c.scaler->ScaleFor(screen) : 1.0f;
    // Written as a negation so that NaN falls back to 1 as well as zero and negatives; the screen
    // size is divided by this.
    if (!(factor > 0)) factor = 1;
    // The flags are reset through the old list, so this must happen before the list is cleared.
    for (uint32_t i : c.measured)
        c.nodes[i].measured = false;
    c.measured.clear();
    c.wrote = false;
    UINode& root = c.nodes[0];
    root.localMin = glm::vec2(0);
    root.size = screen / factor;
    root.origin = glm::vec2(0);
    root.scale = glm::vec2(factor);
    root.screen = Rect(0, 0, screen.x, screen.y);
    root.clip = root.screen;
    root.clipped = false;
    c.canvas->scaleFactor_ = factor;
    c.canvas->size_ = root.size;
    // The root stands in as its own parent.
    WriteBack(root, root);
    if (root.layout) Arrange(c, 0);
    for (uint32_t i = 1; i < c.nodes.size(); ++i) {
        UINode& n = c.nodes[i];
        if (!n.active) continue;
        const UINode& p = c.nodes[uint32_t(n.parent)];
        Place(n, p, c.seen[i]);
        // Fitting precedes arranging because the group shares out the node's final size.
        if (n.fitter && n.rect) Fit(c, i);
        if (n.layout) Arrange(c, i);
        WriteBack(n, p);
    }
}

// Measuring and arranging both filter with this test; Arrange pairs stored sizes with children by
// order and relies on it giving the same answer twice.
bool LayoutPass::InLayout(const UINode& n) {
    return n.active && n.rect && !(n.element && n.element->ignoreLayout);
}

// Width is settled and the node placed again before the height is asked for, because a text's
// height depends on the width it wraps to.
void LayoutPass::Fit(CanvasNodes& c, uint32_t index) {
    UINode& n = c.nodes[index];
    const UINode& p = c.nodes[uint32_t(n.parent)];
    const ContentSizeFitter& f = *n.fitter;
    UIRect& r = *n.rect;
    if (f.horizontalFit != FitMode::Unconstrained) {
        float w =
            f.horizontalFit == FitMode::PreferredSize ? PreferredWidth(c, index, p.size, p.scale) : 0.0f;
        // A minimum width comes only from the layout element; without one it is 0, even for a text
        // or a group.
        if (f.horizontalFit == FitMode::MinSize && n.element && n.element->minWidth >= 0)
            w = n.element->minWidth;
        // sizeDelta is what is added to the span between the anchors: to be 300 wide in a parent
        // of 400 with anchors 0.25 and 0.75, it is 300 - 200 = 100.
        Write(c, r.sizeDelta.x, w - (r.anchorMax.x - r.anchorMin.x) * p.size.x);
        Place(n, p, c.seen[index]);
    }
    if (f.verticalFit != FitMode::Unconstrained) {
        float h = PreferredHeight(c, index, n.size.x, p.size, p.scale, f.verticalFit == FitMode::MinSize);
        Write(c, r.sizeDelta.y, h - (r.anchorMax.y - r.anchorMin.y) * p.size.y);
        Place(n, p, c.seen[index]);
    }
}

// The first source that applies wins: the layout element, the group's widest child plus side
// padding, the text, then the rectangle's own size. Groups recurse, so nested ones are measured
// before they are placed.
float LayoutPass::PreferredWidth(CanvasNodes& c, uint32_t index, glm::vec2 parentSize,
                                 glm::vec2 parentScale) {
    UINode& n = c.nodes[index];
    if (n.element && n.element->preferredWidth >= 0) return n.element->preferredWidth;
    glm::vec2 own = n.rect ? OwnSize(*n.rect, parentSize) : parentSize;
    glm::vec2 scale = parentScale * ScaleOf(*n.object);
    if (n.layout) {
        const VerticalLayoutGroup& g = *n.layout;
        float widest = 0;
        // Jumping to a child's end skips its whole subtree, so this visits direct children only.
        for (uint32_t k = index + 1; k < n.end; k = c.nodes[k].end)
            if (InLayout(c.nodes[k])) widest = std::max(widest, PreferredWidth(c, k, own, scale));
        return g.padding.x + g.padding.y + widest;
    }
    if (n.text) {
        Measured(c, index);
        return n.text->PreferredSize(own.x, scale).x;
    }
    return own.x;
}

float LayoutPass::PreferredHeight(CanvasNodes& c, uint32_t index, float width, glm::vec2 parentSize,
                                  glm::vec2 parentScale, bool minimum) {
    UINode& n = c.nodes[index];
    if (n.element) {
        float v = minimum ? n.element->minHeight : n.element->preferredHeight;
        if (v >= 0) return v;
    }
    glm::vec2 scale = parentScale * ScaleOf(*n.object);
    if (n.layout) return GroupHeight(c, index, width, scale, minimum);
    // Without a layout element or a group there is no minimum to report, so a text may shrink to
    // nothing.
    if (minimum) return 0;
    if (n.text) {
        Measured(c, index);
        return n.text->PreferredSize(width, scale).y;
    }
    return n.rect ? OwnSize(*n.rect, parentSize).y : parentSize.y;
}

float LayoutPass::ChildWidth(CanvasNodes& c, uint32_t group, uint32_t child, float inner, glm::vec2 groupSize,
                             glm::vec2 groupScale) {
    const VerticalLayoutGroup& g = *c.nodes[group].layout;
    UINode& k = c.nodes[child];
    if (!g.childControlWidth) return OwnSize(*k.rect, groupSize).x;
    if (g.childForceExpandWidth) return inner;
    return PreferredWidth(c, child, groupSize, groupScale);
}

// Adds top and bottom padding, the children's heights and the gaps between them: padding 10 and
// 10, three children of 30 and spacing 5 make 20 + 90 + 10 = 120.
float LayoutPass::GroupHeight(CanvasNodes& c, uint32_t index, float width, glm::vec2 scale, bool minimum) {
    UINode& n = c.nodes[index];
    const VerticalLayoutGroup& g = *n.layout;
    float inner = width - g.padding.x - g.padding.y;
    // Children sized by their own settings need the group's size; its width is known, its height is
    // what is being worked out, so theirs are taken as they stand.
    glm::vec2 groupSize(width, n.size.y);
    float total = g.padding.z + g.padding.w;
    int count = 0;
    for (uint32_t k = index + 1; k < n.end; k = c.nodes[k].end) {
        if (!InLayout(c.nodes[k])) continue;
        float w = ChildWidth(c, index, k, inner, groupSize, scale);
        float h = g.childControlHeight || minimum ? PreferredHeight(c, k, w, groupSize, scale, minimum)
                                                  : OwnSize(*c.nodes[k].rect, groupSize).y;
        total += h;
        ++count;
    }
    if (count > 1) total += g.spacing * float(count - 1);
    return total;
}

// Goes over the children twice, since the space left over must be known before the first is
// placed. The shared size buffer is not disturbed in between, because measuring never calls
// Arrange.
void LayoutPass::Arrange(CanvasNodes& c, uint32_t index) {
    UINode& n = c.nodes[index];
    const VerticalLayoutGroup& g = *n.layout;
    float inner = n.size.x - g.padding.x - g.padding.y;
    float innerHeight = n.size.y - g.padding.z - g.padding.w;
    childSizes.clear();
    float total = 0;
    for (uint32_t k = index + 1; k < n.end; k = c.nodes[k].end) {
        if (!InLayout(c.nodes[k])) continue;
        float w = ChildWidth(c, index, k, inner, n.size, n.scale);
        float h = g.childControlHeight ? PreferredHeight(c, k, w, n.size, n.scale, false)
                                       : OwnSize(*c.nodes[k].rect, n.size).y;
        childSizes.emplace_back(w, h);
        total += h;
    }
    if (childSizes.empty()) return;
    total += g.spacing * float(childSizes.size() - 1);
    float extra = innerHeight - total;
    // Leftover height is split evenly into slots: 200 inside, two children of 40 and spacing 20
    // leave 100, so each slot is 90. A child fills its slot if the group controls heights,
    // otherwise it is aligned in it.
    float share = g.childForceExpandHeight && extra > 0 ? extra / float(childSizes.size()) : 0.0f;
    float vertical = VerticalOf(g.childAlignment);
    float horizontal = HorizontalOf(g.childAlignment) == HorizontalAlign::Left     ? 0.0f
                       : HorizontalOf(g.childAlignment) == HorizontalAlign::Center ? 0.5f
                                                                                   : 1.0f;
    // With no share the alignment moves the whole stack; a negative extra, from children too tall
    // to fit, shifts it upwards unless aligned to the top.
    float top = g.padding.z + (share > 0 ? 0.0f : extra * vertical);
    size_t at = 0;
    for (uint32_t k = index + 1; k < n.end; k = c.nodes[k].end) {
        if (!InLayout(c.nodes[k])) continue;
        glm::vec2 size = childSizes[at++];
        float slot = size.y + share;
        if (share > 0 && g.childControlHeight) size.y = slot;
        float y = top + (slot - size.y) * vertical;
        float x = g.padding.x + (inner - size.x) * horizontal;
        // Anchored at the group's top left corner, so the numbers read as distances from it.
        UIRect& r = *c.nodes[k].rect;
        Write(c, r.anchorMin, glm::vec2(0, 1));
        Write(c, r.anchorMax, glm::vec2(0, 1));
        Write(c, r.sizeDelta, size);
        // The position is that of the pivot, and y is negated because it points up from the top
        // anchor: x 10, y 20, size 100 by 40 and a centred pivot give (60, -40).
        Write(c, r.anchoredPosition, glm::vec2(x + size.x * r.pivot.x, -(y + size.y * (1 - r.pivot.y))));
        top += slot + g.spacing;
    }
}

}  // namespace platform
