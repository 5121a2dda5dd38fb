// Base of the UI's behaviours. Enabling or disabling one tells the UI that the shape of its tree changed,
// so the next layout rebuilds its view of the canvases; the types react through OnElementEnable and
// OnElementDisable.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace platform {

class UISystem;

// What the layout looks for on an object.
enum class UIKind : uint8_t {
    Other,
    Rect,
    Canvas,
    Scaler,
    Graphic,
    Mask,
    LayoutGroup,
    Fitter,
    LayoutElement
};

class UIComponent : public Behaviour {
  public:
    void OnEnable() final;
    void OnDisable() final;
    UIKind Kind() const { return kind_; }

    // Goes up whenever any UI element anywhere is enabled or disabled.
    static uint64_t StructureVersion() { return version_; }
    static void StructureChanged() { ++version_; }

  protected:
    explicit UIComponent(UIKind kind) : kind_(kind) {}
    virtual void OnElementEnable() {}
    virtual void OnElementDisable() {}
    UISystem& System() const;

  private:
    UIKind kind_;
    static inline uint64_t version_ = 1;
};

}  // namespace platform
