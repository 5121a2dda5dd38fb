// The look of a place: sky and fog colours for the main camera, the sun's colour and the ambient
// light. Put one on the scenery of a place; while it is active in the named scene it keeps whichever
// main camera and sun that scene has in this look. Scenery kept across scene changes leaves other
// scenes as they are, and gives the ambient light back when they load.
#pragma once

#include <string>
#include "platform/core/Behaviour.h"

#include "platform/core/Color.h"

namespace platform {

class Camera;
class Light;

class Atmosphere : public Behaviour {
  public:
    static void Register();

    Color skyColor{0.61f, 0.79f, 0.94f, 1};
    Color fogColor{0.61f, 0.79f, 0.94f, 1};
    float fogStart = 40;
    float fogEnd = 150;
    Color sunColor{1, 0.95f, 0.86f, 1};
    float sunIntensity = 1.15f;
    Color ambient{0.42f, 0.48f, 0.55f, 1};
    std::string scene;  // empty: every scene

    void OnDisable() override { Restore(); }

    void OnEnable() override { Apply(); }
    void OnLateFrame() override { Apply(); }

  private:
    void Apply();
    void Restore();
    bool dressed_ = false;
    Color ambientBefore_;
    Ref<Camera> camera_;  // the camera and sun already dressed
    Ref<Light> sun_;
};

}  // namespace platform
