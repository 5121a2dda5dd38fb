// Draws the UI model's draw list through the UI layer: canvases bottom first, their pictures (plain,
// or rounded when sliced) and their positioned text runs, each clipped by its masks; then the
// immediate-mode boxes, buttons and labels over everything.
#pragma once

#include "platform/core/Engine.h"
#include "platform/frontend/GlyphLayout.h"
#include "platform/frontend/Graphics.h"
#include "platform/frontend/WindowMetrics.h"

namespace platform {

struct UIDrawList;

class UiModelDrawer {
  public:
    void Draw(Engine& engine, Graphics& graphics, const WindowMetrics& metrics);
    void Draw(const UIDrawList& list, Graphics& graphics, const WindowMetrics& metrics);

  private:
    GlyphLayout layout_;
};

}  // namespace platform
