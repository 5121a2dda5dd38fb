#include "platform/ui/UIRect.h"

#include "platform/core/DataFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

UIRect& UIRect::Of(SceneObject& object) {
    if (UIRect* r = object.GetBehaviour<UIRect>()) return *r;
    return *object.AddBehaviour<UIRect>();
}

void UIRect::Stretch() {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    anchoredPosition = glm::vec2(0);
    sizeDelta = glm::vec2(0);
}

void UIRect::SetSize(glm::vec2 size) {
    // With anchors 0 to 1 in a parent 300 wide, a size of 200 gives a sizeDelta of -100.
    sizeDelta = size - (anchorMax - anchorMin) * out_.parentSize;
}

glm::vec2 UIRect::ScreenToLocal(glm::vec2 screen) const {
    glm::vec2 s = out_.pixelScale;
    return {s.x != 0 ? (screen.x - out_.pivotScreen.x) / s.x : 0.0f,
            s.y != 0 ? (screen.y - out_.pivotScreen.y) / s.y : 0.0f};
}

glm::vec2 UIRect::ScreenToNormalized(glm::vec2 screen) const {
    Rect r = out_.screenRect;
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f};
}

Rect UIRect::CurrentScreenRect() const {
    // The position is in the parent's units, so its scale applies: 5 units at scale 2 shift by 10
    // pixels.
    glm::vec2 shift = (anchoredPosition - out_.laidOutPosition) * out_.parentPixelScale;
    return {out_.screenRect.x + shift.x, out_.screenRect.y + shift.y, out_.screenRect.width,
            out_.screenRect.height};
}

namespace {

// The "rect" key of an object node, the short way to give a UI object its rectangle.
bool ReadRect(SceneObject& o, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object())
        return ctx.Fail("an object with anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta");
    UIRect& r = UIRect::Of(o);
    for (auto& [key, value] : j.items()) {
        PathScope scope(ctx, key);
        glm::vec2* field = key == "anchorMin"          ? &r.anchorMin
                           : key == "anchorMax"        ? &r.anchorMax
                           : key == "pivot"            ? &r.pivot
                           : key == "anchoredPosition" ? &r.anchoredPosition
                           : key == "sizeDelta"        ? &r.sizeDelta
                                                       : nullptr;
        if (!field) return ctx.Fail("anchorMin, anchorMax, pivot, anchoredPosition or sizeDelta");
        if (!FieldCodec<glm::vec2>::Read(value, *field, ctx)) return false;
    }
    return true;
}

}  // namespace

void UIRect::Register() {
    TypeRegistry::Register<UIRect>("UIRect")
        .Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
    DataFile::RegisterObjectKey("rect", ReadRect);
}

}  // namespace platform
