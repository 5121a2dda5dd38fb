// The world-bending package as the game drives it: a controller whose sideways and vertical bend are
// set in the package's own units (the game uses -5 sideways and +-6 vertically), turned into the render
// model's per-square-distance amounts, and the camera companion that the package puts beside it. Without
// a pivot it bends around the main camera.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldBend.h"

namespace platform {

class WorldBendController : public WorldBend {
  public:
    static void Register();

    // Render amount per package unit: at -5 a point 40 m ahead moves about 3 m sideways.
    float unitScale = 0.0004f;

    float BendX() const { return bendX_; }
    float BendY() const { return bendY_; }
    void SetBendX(float x) {
        bendX_ = x;
        Apply();
    }
    void SetBendY(float y) {
        bendY_ = y;
        Apply();
    }

    void OnCreate() override { Apply(); }
    void OnLateFrame() override {
        Apply();  // unitScale may have changed
        // The package bends the world as the camera sees it: with no pivot of its own, around the
        // camera, wherever it has run to. Around the world's origin a long run would bend the road
        // and the runner out of the picture.
        if (!pivot)
            if (Camera* main = Camera::Main()) pivotPosition = main->Object().Position();
    }

    // Data files set the package units.
    float bendX_ = 0, bendY_ = 0;

  private:
    void Apply() {
        sidewaysAmount = bendX_ * unitScale;
        verticalAmount = bendY_ * unitScale;
    }
};

// Sits on the camera that looks at the bent world, beside or below the controller.
class WorldBendCamera : public Behaviour {
  public:
    static void Register();

    Ref<WorldBendController> controller;

    void OnCreate() override {
        if (!controller) controller = Object().GetBehaviourInParent<WorldBendController>();
    }
};

}  // namespace platform
