// Asks before Escape leaves the game from the character shop: Escape again or "Yes" quits, any other
// key, "No" or a press beside the card stays. A browser cannot quit, so there "Yes" only closes it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}

class QuitDialog : public platform::Behaviour {
  public:
    static inline platform::Ref<QuitDialog> instance;

    platform::ObjectRef goDialog;  // the child "QuitDialogObj": the backdrop and the card
    platform::Ref<platform::Text> textQuestion, textYes, textNo;

    void OnCreate() override;
    void OnFrame() override;

    // Escape in the character shop: the first asks, the second quits.
    void EscapePressed();
    bool IsAsking() const;
    void Ask();
    void Stay();
    void Quit();

    static void Register();
};
