// The second copy of the panel base, with its own class-wide events, and its two panels.
#pragma once

#include "game/menus/PanelUIBase.h"

namespace Varnel {

class PanelUIBase : public PanelUIBaseOf<PanelUIBase> {
  public:
    static void Register();
};

class PanelUIGameEnded : public PanelUIBase {
  public:
    static void Register();

    static inline platform::Ref<PanelUIGameEnded> instance;
    void AwakeOther() override { instance = this; }
};

class PanelUISave : public PanelUIBase {
  public:
    static void Register();

    static inline platform::Ref<PanelUISave> instance;
    static inline platform::Signal<bool> OnPanelShowHide;
    void AwakeOther() override { instance = this; }
    void ShowHide(bool show) override {
        PanelUIBase::ShowHide(show);
        OnPanelShowHide.Raise(show);
    }
};

}  // namespace Varnel
