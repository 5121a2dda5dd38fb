// The base of every menu panel: a content object (the descendant named "...Obj...") shown with the
// animation trigger "Trigger" and hidden 0.2 s after it is asked to, and the four standard buttons
// found by name. The game has this base twice (here and in Varnel), each with its own class-wide
// events, so the body is a template over the copy it belongs to.
#pragma once

#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"
#include "platform/ui/Button.h"

template <class Copy>
class PanelUIBaseOf : public platform::Behaviour {
  public:
    // One list of listeners per copy of the base, shared by all its panels.
    static inline platform::Signal<> OnSave, OnAgain, OnCancel;

    platform::ObjectRef PanelObj;
    platform::Ref<platform::Animator> anim;

    void OnCreate() override {
        ForEachDescendant(Object(), [this](platform::SceneObject& o) {
            auto* button = o.GetBehaviour<platform::Button>();
            if (!button) return;
            const std::string& n = o.Name();
            if (n == "ButtonMenu") button->onClick.Connect(this, &PanelUIBaseOf::ClickMenu);
            if (n == "ButtonCancel") button->onClick.Connect(this, &PanelUIBaseOf::ClickCancel);
            if (n == "ButtonSave") button->onClick.Connect(this, &PanelUIBaseOf::ClickSave);
            if (n == "ButtonAgain") button->onClick.Connect(this, &PanelUIBaseOf::ClickAgain);
        });
        InitPanelObj();
        AwakeOther();
    }

    virtual void AwakeOther() {}

    virtual void InitPanelObj() {
        ForEachDescendant(Object(), [this](platform::SceneObject& o) {
            if (o.Name().find("Obj") == std::string::npos) return;
            o.SetActive(false);
            PanelObj = &o;
            anim = o.GetBehaviour<platform::Animator>();
        });
    }

    virtual void ShowHide(bool show) {
        if (show) {
            if (PanelObj) PanelObj->SetActive(true);
            StartRoutine(IeDelayAppear());
        } else {
            StartRoutine(IeDelay());
        }
    }

    virtual platform::Routine IeDelayAppear() {
        co_await platform::WaitEndOfFrame();
        if (anim) anim->SetTrigger("Trigger");
    }

    virtual platform::Routine IeDelay() {
        co_await platform::WaitSeconds(0.2f);
        if (PanelObj) PanelObj->SetActive(false);
    }

    virtual platform::Routine OnButtonSave() { return HideThenRaise(this, &OnSave); }
    virtual platform::Routine OnButtonAgain() { return HideThenRaise(this, &OnAgain); }
    virtual platform::Routine OnButtonCancel() { return HideThenRaise(this, &OnCancel); }
    virtual platform::Routine OnButtonMenu() { co_await platform::WaitSeconds(0.06f); }

  protected:
    // Depth first, the panel's own object included, active or not.
    template <class F>
    static void ForEachDescendant(platform::SceneObject& o, F&& f) {
        f(o);
        for (size_t i = 0; i < o.ChildCount(); ++i)
            ForEachDescendant(*o.Child(i), f);
    }

  private:
    static platform::Routine HideThenRaise(PanelUIBaseOf* panel, platform::Signal<>* event) {
        co_await platform::WaitSeconds(0.06f);
        panel->ShowHide(false);
        event->Raise();
    }
    void ClickSave() { StartRoutine(OnButtonSave()); }
    void ClickAgain() { StartRoutine(OnButtonAgain()); }
    void ClickCancel() { StartRoutine(OnButtonCancel()); }
    void ClickMenu() { StartRoutine(OnButtonMenu()); }
};

class PanelUIBase : public PanelUIBaseOf<PanelUIBase> {
  public:
    static void Register();
};
