// What the front end draws of the UI this frame: the root canvases bottom first, each with its visible
// elements in drawing order (rectangles in screen pixels, origin bottom left), texts as positioned runs,
// then the immediate-mode commands over everything. Pointers and views stay good until the next frame
// step. Building it again reuses its storage.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace platform {

class Graphic;
class UITree;

enum class DrawKind : uint8_t { Image, Text };

struct UIDrawItem {
    DrawKind kind = DrawKind::Image;
    const SceneObject* object = nullptr;
    const Graphic* graphic = nullptr;
    Rect rect;    // what to fill: for a filled image, only its filled part
    Color color;  // tint included
    bool clipped = false;
    Rect clip;  // draw nothing outside it
    // Images. No sprite: a plain rectangle of the colour.
    const std::string* sprite = nullptr;
    bool sliced = false;
    glm::vec4 border{0};  // pixels: left, bottom, right, top
    Rect uv{0, 0, 1, 1};  // the part of the picture shown
    // A gradient from `color` (left or bottom) to `gradientColor` (right or top); 0 none, 1 across, 2 up.
    uint8_t gradient = 0;
    Color gradientColor;
    // Texts: runs [firstRun, firstRun + runCount) of the list's runs.
    uint32_t firstRun = 0, runCount = 0;
    const std::string* font = nullptr;
    float fontSize = 0;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// A piece of a text in one style, starting at its baseline's left end.
struct UITextRun {
    std::string_view text;
    Color color;
    float size = 0;  // pixels
    bool bold = false;
    bool italic = false;
    glm::vec2 origin{0};  // screen pixels
    float width = 0;
};

struct UICanvasDraw {
    const Canvas* canvas = nullptr;
    RenderMode renderMode = RenderMode::ScreenOverlay;
    ObjectRef camera;
    float planeDistance = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float scaleFactor = 1;
    uint32_t firstItem = 0, itemCount = 0;
};

struct UIDrawList {
    std::vector<UICanvasDraw> canvases;
    std::vector<UIDrawItem> items;
    std::vector<UITextRun> runs;
    std::span<const GuiCommand> gui;

    std::span<const UIDrawItem> ItemsOf(const UICanvasDraw& c) const {
        return {items.data() + c.firstItem, c.itemCount};
    }
    std::span<const UITextRun> RunsOf(const UIDrawItem& i) const {
        return {runs.data() + i.firstRun, i.runCount};
    }
    void Clear() {
        canvases.clear();
        items.clear();
        runs.clear();
        gui = {};
    }
};

// Fills the list from a laid-out tree.
void FillDrawList(const UITree& tree, UIDrawList& out);

}  // namespace platform
