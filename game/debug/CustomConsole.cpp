#include "game/debug/CustomConsole.h"

#include <algorithm>

#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Scripts_Orvane::Debuging {

using namespace platform;

namespace {

// Anchors, pivot and the offsets of the two corners from their anchors, in canvas units.
UIRect& Place(SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 offsetMin,
              glm::vec2 offsetMax) {
    // The size is kept relative to the anchor span, so a stretched rect gets a negative one.
    // Offsets (0, 0) and (-2, -3) with the pivot at one half give sizeDelta (-2, -3) and
    // anchoredPosition (-1, -1.5).
    UIRect& r = UIRect::Of(o);
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = offsetMax - offsetMin;
    r.anchoredPosition = offsetMin + r.sizeDelta * pivot;
    return r;
}

Image& AddImage(SceneObject& o, Color color, bool raycastTarget = true) {
    Image* image = o.AddBehaviour<Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return *image;
}

Text& AddText(SceneObject& o, const std::string& text, TextAnchor alignment, Color color) {
    Text* t = o.AddBehaviour<Text>();
    t->text = text;
    t->font = "Arial";
    t->fontSize = 14;
    t->alignment = alignment;
    t->color = color;
    return *t;
}

// Characters, not bytes: the buffer is UTF-8 and its headers are not ASCII.
size_t CharacterCount(const std::string& s) {
    // A UTF-8 continuation byte has the form 10xxxxxx; counting the other bytes counts each
    // character once. The header bracket "【" takes three bytes and counts as one.
    return size_t(std::count_if(s.begin(), s.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Stops at the lead byte of the first character to keep, so the cut never splits a multi-byte
// character. A string with no more than count characters is emptied.
void EraseFirstCharacters(std::string& s, size_t count) {
    size_t at = 0;
    for (size_t seen = 0; at < s.size(); ++at) {
        if ((static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) {
            if (seen == count) break;
            ++seen;
        }
    }
    s.erase(0, at);
}

// Colour channels given as 8-bit steps on the 0 to 1 scale: 55 of 255 is about 0.22.
constexpr float k55 = 55.0f / 255, k100 = 100.0f / 255, k115 = 115.0f / 255;

}  // namespace

// The toggle reports here too. An unchanged value returns early and spares a rebuild over the
// whole log history.
void CustomConsole::SetCollapse(bool collapse) {
    if (collapse == _collapse) return;
    _collapse = collapse;
    HandleCollapseChange();
}

void CustomConsole::OnCreate() {
    // Runs before BuildOverlay, because the toggle takes its starting state from _collapse. The
    // member starts false, so this call does change it, and the rebuild it triggers finds no logs
    // yet.
    SetCollapse(true);
    BuildOverlay();
    // Show may have been set before creation, so the finished canvas takes its visibility from it.
    if (_canvasContainer) _canvasContainer->SetActive(Show);
}

void CustomConsole::OnEnable() {
    // The callback holds a Ref and tests it, so a message that arrives after the console is gone
    // is dropped. The returned id is what OnDisable needs to remove the listener again.
    listener_ = platform::Log::AddListener(
        [self = Ref<CustomConsole>(this)](const std::string& m, const std::string& st, LogType t) {
            if (self) self->HandleLog(m, st, t);
        });
}

void CustomConsole::OnDisable() {
    platform::Log::RemoveListener(listener_);
    listener_ = 0;
}

void CustomConsole::OnDestroy() {
    // Takes down the whole object and not just this behaviour; the overlay canvas is a child of
    // that object.
    Objects::Destroy(&Object());
}

void CustomConsole::HandleLog(const std::string& message, const std::string& stackTrace, LogType type) {
    // Types outside Filter are neither shown nor stored, so adding a type later does not bring
    // back its earlier messages. The initial list leaves out Error and Assert.
    if (std::find(Filter.begin(), Filter.end(), type) == Filter.end()) return;
    Log item{message, stackTrace, type};
    // Collapsing compares only with the message just before, and ignores the stack trace and type:
    // A, A, B, A is shown as A, B, A. The test must come before the push_back below, or the
    // message would be compared with itself.
    if (!_collapse || _logs.empty() || _logs.back().Message != message) AddToBuilder(item);
    // Trimming in large steps keeps it rare: a buffer of 14001 characters drops to 9001 and can
    // then grow by nearly 5000 before the next cut.
    if (CharacterCount(_builder) > kMaxCharacters) EraseFirstCharacters(_builder, kTrimCharacters);
    // Stored even when collapsed out of the text, so switching collapse off can show the repeats.
    // The move comes last because AddToBuilder still reads item.
    _logs.push_back(std::move(item));
    if (_textUi) _textUi->text = _builder;
}

void CustomConsole::ClearLog() {
    // Buffer, label and history go together; entries left in _logs would return to the buffer at
    // the next collapse change.
    _builder.clear();
    if (_textUi) _textUi->text = "";
    _logs.clear();
}

void CustomConsole::HandleCollapseChange() {
    _builder.clear();
    // Applies the same neighbour rule as HandleLog to the stored entries. The i == 0 test comes
    // first and keeps _logs[i - 1] in range.
    for (size_t i = 0; i < _logs.size(); ++i)
        if (i == 0 || !_collapse || _logs[i].Message != _logs[i - 1].Message) AddToBuilder(_logs[i]);
}

void CustomConsole::AddToBuilder(const Log& logItem) {
    const std::string& m = logItem.Message;
    const std::string& st = logItem.StackTrace;
    // The colour tags wrap the header and message but not the stack trace, which stays in the
    // label's own colour. Each entry ends in a newline, so entries can be appended without a
    // separator.
    switch (logItem.Type) {
        case LogType::Error:
            _builder += "【ERROR】: \n" + m + "\n" + st + "\n";
            break;
        case LogType::Assert:
            _builder += "【ASSERT】: \n" + m + "\n" + st + "\n";
            break;
        case LogType::Warning:
            _builder += "<color=yellow>【WARNING】: \n" + m + "</color>\n" + st + "\n";
            break;
        case LogType::Log:
            _builder += "【LOG】: \n" + m + "\n" + st + "\n";
            break;
        case LogType::Exception:
            _builder += "<color=red>【EXCEPTION】: \n" + m + "</color>\n" + st + "\n";
            break;
    }
}

SceneObject* CustomConsole::CreateChild(SceneObject& parent, const std::string& childName) {
    SceneObject* child = Objects::Create(childName, &parent);
    child->SetLocalPosition({0, 0, 0});
    return child;
}

void CustomConsole::OnDraw() {
    GuiStyle style = GuiStyle::Button();
    const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    // Scales the font with the screen height, 23 at a height of 630: a 1080-high screen gives
    // 39.43, cut to 39. The button's rectangle uses fractions of the screen for the same reason.
    style.fontSize = int(float(h * 23) / 630.0f);
    if (Gui::Button(Rect(0.4f * float(w), 0.01f * float(h), 0.1f * float(w), 0.06f * float(h)), "Console",
                    style)) {
        Show = !Show;
        if (_canvasContainer) _canvasContainer->SetActive(Show);
    }
}

// Builds the tree from the canvas down: a panel holding the scroll view, the clear button and the
// collapse toggle. It is called once from OnCreate; a second call would add another canvas and
// repoint _canvasContainer and _textUi to it.
void CustomConsole::BuildOverlay() {
    const glm::vec2 zero(0), one(1), half(0.5f), topLeft(0, 1);
    SceneObject* canvasObj = CreateChild(Object(), "Canvas");
    _canvasContainer = canvasObj;
    UIRect::Of(*canvasObj);
    auto* canvas = canvasObj->AddBehaviour<Canvas>();
    canvas->renderMode = RenderMode::ScreenOverlay;
    canvas->sortingLayerName = "UI";
    // A high order within the "UI" layer, to draw the console over canvases with lower orders.
    canvas->sortingOrder = 10000;
    if (Camera* main = Camera::Main()) canvas->camera = &main->Object();
    auto* scaler = canvasObj->AddBehaviour<CanvasScaler>();
    scaler->scaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {743, 464};
    scaler->matchWidthOrHeight = 0.5f;

    SceneObject* panel = CreateChild(*canvasObj, "Panel");
    // Anchored to all four sides with a 30-unit inset, so the panel is 60 units smaller than the
    // canvas in both directions at any screen size.
    Place(*panel, zero, one, topLeft, {30, 30}, {-30, -30});

    SceneObject* scrollView = CreateChild(*panel, "Scroll View");
    Place(*scrollView, zero, one, half, {30, 30}, {-30, -30});
    AddImage(*scrollView, Color(1, 1, 1, k55));
    auto* scroll = scrollView->AddBehaviour<ScrollRect>();
    scroll->horizontal = scroll->vertical = true;
    scroll->inertia = true;
    scroll->movementType = MovementType::Elastic;
    scroll->elasticity = 0.1f;
    scroll->scrollSensitivity = 1;

    SceneObject* viewport = CreateChild(*scrollView, "Viewport");
    Place(*viewport, zero, one, half, {0, 0}, {-2, -3});
    // The mask needs the image added below for its shape, but does not draw it.
    viewport->AddBehaviour<Mask>()->showMaskGraphic = false;
    AddImage(*viewport, Color::White());

    SceneObject* content = CreateChild(*viewport, "Content");
    Place(*content, zero, one, topLeft, {0, 0}, {0, 0});
    auto* fitter = content->AddBehaviour<ContentSizeFitter>();
    // The content takes its size from the text through the layout group, so the scrollable area
    // grows as the log does.
    fitter->horizontalFit = fitter->verticalFit = FitMode::PreferredSize;
    auto* layout = content->AddBehaviour<VerticalLayoutGroup>();
    layout->padding = {3, 3, 3, 0};
    layout->childAlignment = TextAnchor::UpperLeft;
    layout->childForceExpandWidth = layout->childForceExpandHeight = true;

    SceneObject* text = CreateChild(*content, "Text");
    Place(*text, topLeft, topLeft, half, {-50, -50}, {50, 50});
    Text& label = AddText(*text, "", TextAnchor::UpperLeft, Color::Black());
    label.raycastTarget = false;
    label.overflow = TextOverflow::Wrap;
    // From here on HandleLog and ClearLog have a label to write to; before this they update only
    // the buffer and the history.
    _textUi = &label;

    // Builds one bar as bar, sliding area and handle, each the child of the one before. Anchors
    // and offsets are parameters because the two bars lie along different edges, while the colours
    // and starting values are shared.
    auto makeScrollbar = [&](const char* name, const char* area, const char* handle, glm::vec2 aMin,
                             glm::vec2 aMax, glm::vec2 offMax, ScrollbarDirection direction,
                             glm::vec2 areaMin, glm::vec2 areaMax, glm::vec2 handlePivot, glm::vec2 handleMin,
                             glm::vec2 handleMax) {
        SceneObject* bar = CreateChild(*scrollView, name);
        Place(*bar, aMin, aMax, {1, 1}, {0, 0}, offMax);
        AddImage(*bar, Color(1, 1, 1, k100));
        SceneObject* sliding = CreateChild(*bar, area);
        Place(*sliding, zero, one, half, areaMin, areaMax);
        SceneObject* handleObj = CreateChild(*sliding, handle);
        UIRect& handleRect = Place(*handleObj, zero, one, handlePivot, handleMin, handleMax);
        Image& handleImage = AddImage(*handleObj, Color(k100, k100, k100, 1));
        handleImage.sliced = true;
        auto* scrollbar = bar->AddBehaviour<Scrollbar>();
        scrollbar->direction = direction;
        scrollbar->value = 0;
        scrollbar->size = 1;
        scrollbar->numberOfSteps = 0;
        scrollbar->interactable = true;
        scrollbar->transition = Transition::ColorTint;
        scrollbar->handleRect = &handleRect;
        scrollbar->targetGraphic = &handleImage;
        return scrollbar;
    };
    // Anchors (0, 0) to (1, 0) with a top offset of 20 make a strip 20 units high along the bottom
    // edge, inside the scroll view.
    scroll->horizontalScrollbar =
        makeScrollbar("Scrollbar Horizontal", "Sliding Area Horizontal", "Handle Horizontal", zero, {1, 0},
                      {0, 20}, ScrollbarDirection::LeftToRight, {0, 0}, {20, -17}, half, {1, 1}, {-21, 16});
    // Anchors (1, 0) to (1, 1) with a right offset of 20 make a strip 20 units wide just outside
    // the scroll view's right edge.
    scroll->verticalScrollbar = makeScrollbar(
        "Scrollbar Vertical", "Scrollbar VertSliding Area Verticalical", "Handle Vertical", {1, 0}, one,
        {20, 0}, ScrollbarDirection::BottomToTop, {10, 10}, {10, 10}, half, {-9, -9}, {-11, -11});
    scroll->content = &UIRect::Of(*content);
    scroll->viewport = &UIRect::Of(*viewport);

    SceneObject* clear = CreateChild(*panel, "ClearButton");
    // Hangs from a point at 80% of the panel's width on its top edge. The offsets give a size of
    // 65 by 25 units, starting 50 left of that point and 5 below the edge.
    Place(*clear, {0.8f, 1}, {0.8f, 1}, topLeft, {-50, -30}, {15, -5});
    Image& clearImage = AddImage(*clear, Color(0, 0, 0, k115));
    clearImage.sprite = "White";
    auto* clearButton = clear->AddBehaviour<Button>();
    clearButton->targetGraphic = &clearImage;
    clearButton->normalColor = clearButton->pressedColor = Color(0, 0, 0, k115);
    clearButton->highlightedColor = clearButton->disabledColor = Color::White();
    clearButton->onClick.Connect(this, &CustomConsole::ClearLog);
    SceneObject* clearText = CreateChild(*clear, "Text");
    AddText(*clearText, "ClearLog", TextAnchor::MiddleCenter, Color::Black());

    SceneObject* collapse = CreateChild(*panel, "CollapseTogle");
    Place(*collapse, {0.95f, 1}, {0.95f, 1}, topLeft, {-50, -30}, {105, -6.5f});
    SceneObject* background = CreateChild(*collapse, "Background");
    Place(*background, topLeft, topLeft, topLeft, {0, -20}, {20, 0});
    Image& backgroundImage = AddImage(*background, Color::White());
    SceneObject* check = CreateChild(*background, "Checkmark");
    Place(*check, half, half, half, {-5, -5}, {5, 5});
    Image& checkImage = AddImage(*check, Color::Black());
    SceneObject* lable = CreateChild(*collapse, "Lable");
    Place(*lable, zero, one, half, {23, 2}, {5, 1});
    AddText(*lable, "Collapse", TextAnchor::MiddleLeft, Color::Black());
    auto* toggle = collapse->AddBehaviour<Toggle>();
    toggle->targetGraphic = &backgroundImage;
    toggle->graphic = &checkImage;
    // Set without notifying and before the handler is connected, so showing the current state does
    // not call SetCollapse.
    toggle->SetIsOnWithoutNotify(_collapse);
    toggle->onValueChanged.Connect(this, &CustomConsole::SetCollapse);
}

void CustomConsole::Register() {
    TypeRegistry::Register<CustomConsole>("CustomConsole")
        .Field("Show", &CustomConsole::Show)
        .Field("Filter", &CustomConsole::Filter);
}

}  // namespace Scripts_Orvane::Debuging
