// An engine over the UI fixtures, and small helpers that build UI elements in code and drive the
// pointer the way a player would, one frame at a time.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Register.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "tests/support/TestEngine.h"

namespace ui_test {

constexpr float kFrame = 1.0f / 60;

struct UIEngine : testing_support::TestEngine {
    UIEngine()
        : TestEngine({.assets = SPRINTWAY_UI_FIXTURES_DIR,
                      .modules = {platform::RegisterUITypes},
                      .prepare = [] { platform::Device::SetScreenSize(1280, 720); },
                      .frameTime = kFrame}) {}
    void Frames(int n = 1) { Step(n); }
    platform::UISystem& UI() { return engine.System<platform::UISystem>(); }

    // A press and a release at one point, a frame each.
    void Click(glm::vec2 at) { Tap(at); }
    // A press at `from`, `steps` frames of moving to `to`, and a release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) { Swipe(from, to, steps); }
};

inline platform::Canvas* MakeCanvas(const std::string& name, int order = 0) {
    platform::SceneObject* o = platform::Objects::Create(name);
    auto* c = o->AddBehaviour<platform::Canvas>();
    c->sortingOrder = order;
    return c;
}

// An element at a fixed place: lower-left corner and size in the parent's units, anchored to the
// parent's lower left.
inline platform::UIRect* Place(platform::SceneObject* o, glm::vec2 at, glm::vec2 size) {
    platform::UIRect& r = platform::UIRect::Of(*o);
    r.anchorMin = r.anchorMax = glm::vec2(0);
    r.pivot = glm::vec2(0);
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return &r;
}

inline platform::SceneObject* MakeImage(platform::SceneObject* parent, const std::string& name, glm::vec2 at,
                                        glm::vec2 size) {
    platform::SceneObject* o = platform::Objects::Create(name, parent);
    Place(o, at, size);
    o->AddBehaviour<platform::Image>();
    return o;
}

// A button with an image, counting its clicks.
struct CountedButton {
    platform::Button* button = nullptr;
    platform::Image* image = nullptr;
    int clicks = 0;
};

inline void MakeButton(CountedButton& out, platform::SceneObject* parent, const std::string& name,
                       glm::vec2 at, glm::vec2 size) {
    platform::SceneObject* o = MakeImage(parent, name, at, size);
    out.image = o->GetBehaviour<platform::Image>();
    out.button = o->AddBehaviour<platform::Button>();
    out.button->onClick.Connect([&out] { ++out.clicks; });
}

}  // namespace ui_test
