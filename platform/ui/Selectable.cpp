/*
 * Derives the visual state from interactability and two pointer flags, and applies it as a tint in
 * Refresh. Enabling registers the element with the UI system and disabling removes it.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UISystem.h"

namespace platform {

SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press whose pointer has moved off the element shows as Normal, though IsPressed stays true
    // until release.
    if (pointer_.pressed && pointer_.hovered) return SelectionState::Pressed;
    if (pointer_.hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    // The lookup is repeated only when the structure version differs; a missing graphic is
    // remembered the same way.
    if (own_.version != StructureVersion()) {
        own_.version = StructureVersion();
        own_.graphic = Object().GetBehaviour<Graphic>();
    }
    return own_.graphic.Get();
}

void Selectable::Refresh() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // White replaces any state colour left from an earlier ColorTint.
        g->SetTint(Color::White());
        return;
    }
    switch (State()) {
        case SelectionState::Normal:
            g->SetTint(normalColor);
            break;
        case SelectionState::Highlighted:
            g->SetTint(highlightedColor);
            break;
        case SelectionState::Pressed:
            g->SetTint(pressedColor);
            break;
        case SelectionState::Disabled:
            g->SetTint(disabledColor);
            break;
    }
}

void Selectable::OnPointerDown(PointerEvent&) {
    if (IsInteractable()) pointer_.pressed = true;
}

void Selectable::OnElementEnable() {
    System().AddSelectable(this);
    Refresh();
}

void Selectable::OnElementDisable() {
    // Cleared so that a press or hover does not reappear on the next enable.
    pointer_.hovered = pointer_.pressed = false;
    System().RemoveSelectable(this);
}

}  // namespace platform
