// A thin strip at the top edge, over the sky, that tells the player, in their language, while progress cannot
// be saved: the disk is full or read-only, or another copy of the game holds the stored values. Made once
// before the first scene from its template and kept for the whole process; it asks the store every frame.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}

class StoreNotice : public platform::Behaviour {
  public:
    // Once shown it stays this long, so that a disk with room for some writes and not others does not
    // make it flicker (real seconds: a pause does not hold it).
    static constexpr float kShownAtLeast = 2.0f;

    static inline platform::ObjectRef instance;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    bool Shown() const;
    // Makes the notice from "UI/StoreNotice", once per engine.
    static void Create();
    static void Register();

  private:
    platform::ObjectRef strip_;
    platform::Ref<platform::Text> label_;
    float shownFor_ = 0;
};
