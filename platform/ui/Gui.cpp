/*
 * Records each control as a draw command and, for a button, answers the click at once from the
 * same screen rectangle. Controls reach the state through Frame(), which begins the frame on its
 * first call, so the press state and the emptied command list are ready before anything is added.
 */
#include "platform/ui/Gui.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

namespace platform {
namespace {

// Flips y about the screen height and moves the origin to the rectangle's lower edge: on a screen
// 1000 high, y 10 with height 60 becomes 930.
Rect ToScreen(Rect r) {
    return {r.x, float(Device::ScreenHeight()) - r.y - r.height, r.width, r.height};
}

}  // namespace

const GuiStyle& GuiStyle::Button() {
    static const GuiStyle style;
    return style;
}

const GuiStyle& GuiStyle::Label() {
    static const GuiStyle style = [] {
        GuiStyle s;
        s.background = s.hoverBackground = s.pressedBackground = Color::Clear();
        s.alignment = TextAnchor::UpperLeft;
        return s;
    }();
    return style;
}

const GuiStyle& GuiStyle::Box() {
    static const GuiStyle style = [] {
        GuiStyle s;
        s.hoverBackground = s.pressedBackground = s.background;
        s.alignment = TextAnchor::UpperCenter;
        return s;
    }();
    return style;
}

void GuiFrame::BeginFrame() {
    // Later calls in the same frame must do nothing, or they would throw away the commands already
    // added.
    if (frame_ == Time::FrameCount()) return;
    frame_ = Time::FrameCount();
    lastFrame_.clear();
    // Read before the count is reset. Labels are left out, so they do not cover what lies under
    // them.
    for (size_t i = 0; i < count_; ++i)
        if (commands_[i].kind != GuiCommandKind::Label) lastFrame_.push_back(commands_[i].screenRect);
    count_ = 0;
    if (Input::PointerDown()) {
        pressActive_ = true;
        pressPosition_ = Input::PointerPosition();
    } else if (!Input::PointerHeld() && !Input::PointerUp()) {
        pressActive_ = false;
    }
}

GuiCommand& GuiFrame::Add(GuiCommandKind kind, Rect rect, std::string_view text, const GuiStyle& style) {
    // Old entries are overwritten in place and the vector grows only when they run out. Growth can
    // move them, so the returned reference is good only until the next Add.
    if (count_ == commands_.size()) commands_.emplace_back();
    GuiCommand& c = commands_[count_++];
    c.kind = kind;
    c.rect = rect;
    c.screenRect = ToScreen(rect);
    c.text.assign(text);
    c.font.assign(style.font);
    c.fontSize = style.fontSize > 0 ? style.fontSize : GuiStyle::kDefaultFontSize;
    c.textColor = style.textColor;
    c.alignment = style.alignment;
    c.hovered = c.screenRect.Contains(Input::PointerPosition());
    c.pressed = kind == GuiCommandKind::Button && Pressing(c.screenRect);
    c.background = c.pressed ? style.pressedBackground : c.hovered ? style.hoverBackground : style.background;
    return c;
}

bool GuiFrame::Pressing(const Rect& r) const {
    return pressActive_ && Input::PointerHeld() && r.Contains(pressPosition_) &&
           r.Contains(Input::PointerPosition());
}

// Only the two ends count: a press dragged off the button and back still clicks, one begun
// elsewhere does not.
bool GuiFrame::Clicked(const Rect& r) const {
    return pressActive_ && Input::PointerUp() && r.Contains(pressPosition_) &&
           r.Contains(Input::PointerPosition());
}

bool GuiFrame::Covers(glm::vec2 p) const {
    for (const Rect& r : lastFrame_)
        if (r.Contains(p)) return true;
    return false;
}

GuiFrame& Gui::Frame() {
    GuiFrame& f = Engine::Current().System<UISystem>().GuiState();
    f.BeginFrame();  // the UI system may have been made by this very call
    return f;
}

bool Gui::Button(Rect rect, std::string_view text, const GuiStyle& style) {
    GuiFrame& f = Frame();
    return f.Clicked(f.Add(GuiCommandKind::Button, rect, text, style).screenRect);
}

void Gui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
    Frame().Add(GuiCommandKind::Label, rect, text, style);
}

void Gui::Box(Rect rect, std::string_view text, const GuiStyle& style) {
    Frame().Add(GuiCommandKind::Box, rect, text, style);
}

}  // namespace platform
