// The immediate-mode GUI: controls made by calling a function every frame from a behaviour's draw step,
// e.g. `if (Gui::Button({10, 10, 200, 60}, "Console", style)) Open();`. Rectangles are pixels from the
// TOP-left corner of the screen, y down (unlike the rest of the UI). A button reports a click when a
// press and its release both land inside it; the calls of a frame are kept as draw commands until the
// next frame, and the retained UI under them gets no press.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace platform {

struct GuiStyle {
    int fontSize = 0;  // pixels; 0: the default size
    std::string font = "DejaVuSans";
    Color textColor = Color::White();
    Color background{0.25f, 0.25f, 0.25f, 0.9f};
    Color hoverBackground{0.35f, 0.35f, 0.35f, 0.9f};
    Color pressedBackground{0.15f, 0.15f, 0.15f, 0.9f};
    TextAnchor alignment = TextAnchor::MiddleCenter;

    static constexpr int kDefaultFontSize = 14;
    static const GuiStyle& Button();
    static const GuiStyle& Label();  // no background, text at the upper left
    static const GuiStyle& Box();
};

enum class GuiCommandKind { Button, Label, Box };

struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Box;
    Rect rect;        // as given: from the top left, y down
    Rect screenRect;  // the same on the screen: from the bottom left, y up
    std::string text;
    std::string font;
    int fontSize = GuiStyle::kDefaultFontSize;
    Color textColor;
    Color background;  // for the control's state
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool hovered = false;
    bool pressed = false;
};

// One engine's immediate-mode state: this frame's commands and the pointer's press.
class GuiFrame {
  public:
    // Keeps last frame's rectangles for the pointer, then clears the commands. Runs once a frame.
    void BeginFrame();
    GuiCommand& Add(GuiCommandKind kind, Rect rect, std::string_view text, const GuiStyle& style);
    bool Clicked(const Rect& screenRect) const;
    bool Pressing(const Rect& screenRect) const;
    // Whether last frame's buttons and boxes cover this screen point.
    bool Covers(glm::vec2 screen) const;
    std::span<const GuiCommand> Commands() const { return {commands_.data(), count_}; }

  private:
    std::vector<GuiCommand> commands_;  // reused: strings keep their room from frame to frame
    size_t count_ = 0;
    std::vector<Rect> lastFrame_;
    glm::vec2 pressPosition_{0};
    bool pressActive_ = false;
    uint64_t frame_ = ~0ull;
    friend class Gui;
};

class Gui {
  public:
    static bool Button(Rect rect, std::string_view text, const GuiStyle& style = GuiStyle::Button());
    static void Label(Rect rect, std::string_view text, const GuiStyle& style = GuiStyle::Label());
    static void Box(Rect rect, std::string_view text, const GuiStyle& style = GuiStyle::Box());

  private:
    static GuiFrame& Frame();
};

}  // namespace platform
