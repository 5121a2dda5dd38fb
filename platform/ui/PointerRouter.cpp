/*
 * Turns the frame's pointer position and button state into events for UI behaviours. Route makes
 * at most one raycast, then works through hover, press, drag and release in that order, so a press
 * and release within one frame still come out as down, up and click. FindHandler picks the
 * receivers and Send delivers to them. The handles chosen at the press are kept until it ends, so
 * later events go to the same behaviours wherever the pointer has moved. All events share event_,
 * which handlers receive by reference.
 */
#include "platform/ui/PointerRouter.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UITree.h"

namespace platform {

Behaviour* PointerRouter::FindHandler(SceneObject* from, unsigned kinds) {
    // The nearest object wins, and within one object the order of Behaviours() decides. Inactive
    // behaviours are passed over, so the event can reach a parent instead. A null start gives
    // null.
    for (SceneObject* o = from; o; o = o->Parent()) {
        for (Behaviour* b : o->Behaviours()) {
            if (!b->IsActiveAndEnabled()) continue;
            if (auto* t = dynamic_cast<PointerTarget*>(b))
                if (t->PointerEvents() & kinds) return b;
        }
    }
    return nullptr;
}

void PointerRouter::Send(const Ref<Behaviour>& target, unsigned kind) {
    Behaviour* b = target.Get();
    if (!b || !b->IsActiveAndEnabled()) return;
    auto* t = dynamic_cast<PointerTarget*>(b);
    // The kind is checked again because the handle may have been found for another one: press_ can
    // hold a behaviour that takes clicks but not presses, and it then gets no down or up event.
    if (!t || !(t->PointerEvents() & kind)) return;
    PointerEvent& e = event_;
    engine_.Guard(*b, "pointer event", [&] {
        switch (kind) {
            case kPointerEnter:
                t->OnPointerEnter(e);
                break;
            case kPointerExit:
                t->OnPointerExit(e);
                break;
            case kPointerDown:
                t->OnPointerDown(e);
                break;
            case kPointerUp:
                t->OnPointerUp(e);
                break;
            case kPointerClick:
                t->OnPointerClick(e);
                break;
            case kBeginDrag:
                t->OnBeginDrag(e);
                break;
            case kDrag:
                t->OnDrag(e);
                break;
            case kEndDrag:
                t->OnEndDrag(e);
                break;
            case kScroll:
                t->OnScroll(e);
                break;
            default:
                break;
        }
    });
}

void PointerRouter::Route(UITree& tree, const GuiFrame& gui, float dragThreshold) {
    const glm::vec2 pos = Input::PointerPosition();
    const bool down = Input::PointerDown(), up = Input::PointerUp(), held = Input::PointerHeld();
    // The immediate-mode controls are drawn over the rest, so they shadow it.
    const bool overGui = gui.Covers(pos);
    const ObjectRef hit(overGui ? nullptr : tree.Raycast(pos));
    overUI_ = overGui || hit;
    event_.delta = pos - last_;
    event_.position = pos;
    event_.hovered = hit;
    last_ = pos;

    // Handlers may destroy anything: every target is a handle, looked up again before each call.
    Ref<Behaviour> hover(FindHandler(hit.Get(), kPointerEnter | kPointerExit));
    if (!(hover == hover_)) {
        // hover_ changes before either call, so both handlers run with the new state in place.
        Ref<Behaviour> old = hover_;
        hover_ = hover;
        Send(old, kPointerExit);
        Send(hover, kPointerEnter);
    }

    if (down) {
        if (pressing_) {  // a release we never saw: close that press first
            if (dragging_) Send(drag_, kEndDrag);
            Send(press_, kPointerUp);
        }
        pressing_ = true;
        dragging_ = false;
        eligibleForClick_ = true;
        event_.pressPosition = pos;
        event_.pressed = hit;
        event_.dragging = false;
        Behaviour* press = FindHandler(hit.Get(), kPointerDown);
        if (!press) press = FindHandler(hit.Get(), kPointerClick);
        press_ = press;
        click_ = FindHandler(hit.Get(), kPointerClick);
        drag_ = FindHandler(hit.Get(), kDragEvents);
        Send(press_, kPointerDown);
    }

    if (pressing_ && drag_) {
        // With a threshold of 10, a press at (100, 100) and a pointer at (106, 108) are exactly 10
        // apart, which starts the drag. The same frame then sends kDrag as well if the pointer
        // moved.
        if (!dragging_ && glm::length(pos - event_.pressPosition) >= dragThreshold) {
            dragging_ = true;
            event_.dragging = true;
            eligibleForClick_ = false;
            Send(drag_, kBeginDrag);
            // The drag takes over: a button it started on lets go without a click.
            if (!(press_ == drag_)) {
                Send(press_, kPointerUp);
                // Cleared so that the release does not send a second up event.
                press_ = nullptr;
            }
        }
        if (dragging_ && event_.delta != glm::vec2(0)) Send(drag_, kDrag);
    }

    if (up && pressing_) {
        Send(press_, kPointerUp);
        Ref<Behaviour> release(FindHandler(hit.Get(), kPointerClick));
        // A click needs the same handler under press and release, though the object hit may
        // differ, such as two children of one button.
        if (eligibleForClick_ && click_ && release == click_) Send(click_, kPointerClick);
        if (dragging_) Send(drag_, kEndDrag);
        pressing_ = dragging_ = eligibleForClick_ = false;
        event_.dragging = false;
        press_ = click_ = drag_ = nullptr;
    }

    if (pressing_ && !held && !down && !up) {  // the input was reset under us: let go quietly
        if (dragging_) Send(drag_, kEndDrag);
        Send(press_, kPointerUp);
        pressing_ = dragging_ = eligibleForClick_ = false;
        press_ = click_ = drag_ = nullptr;
    }
}

void PointerRouter::Scroll(UITree& tree, glm::vec2 delta) {
    ObjectRef hit(tree.Raycast(Input::PointerPosition()));
    Ref<Behaviour> target(FindHandler(hit.Get(), kScroll));
    event_.scrollDelta = delta;
    event_.position = Input::PointerPosition();
    event_.hovered = hit;
    Send(target, kScroll);
    // Route sends the same event_, so the steps must not linger into its events.
    event_.scrollDelta = glm::vec2(0);
}

// Forgets hover and press without sending exit, up or end-drag events. last_ stays, so the next
// delta is measured from the last routed position.
void PointerRouter::Reset() {
    hover_ = press_ = click_ = drag_ = nullptr;
    pressing_ = dragging_ = eligibleForClick_ = overUI_ = false;
    event_ = PointerEvent();
}

}  // namespace platform
