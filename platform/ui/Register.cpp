/*
 * Connects the UI's C++ types to the data files. RegisterUITypes first sets the names of the
 * enumerators, then registers each behaviour type with a table of field names and member pointers,
 * and last hooks up the "rect" object key and the font loader. Settings that several types inherit
 * are added by two helper templates, which hand back the same builder so that a type's own fields
 * can follow in the chain. The quoted names are what data files contain, so changing one breaks
 * existing files, while renaming a C++ member does not.
 */
#include "platform/ui/Register.h"

#include "platform/core/DataFile.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {
namespace {

// Fills the object's UIRect from its "rect" node. Keys that are absent leave their fields as they
// were, so {"pivot": [0, 1]} changes the pivot alone. Fields read before a failing key keep their
// new values.
bool ReadRect(SceneObject& o, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object())
        return ctx.Fail("an object with anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta");
    UIRect& r = UIRect::Of(o);
    for (auto& [key, value] : j.items()) {
        // Lives for one turn of the loop, so both failures below are reported under this key.
        PathScope scope(ctx, key);
        // Maps the key to the member it sets. All five are glm::vec2, which lets one codec call
        // below serve them all; a field of another type would need its own branch.
        glm::vec2* field = key == "anchorMin"          ? &r.anchorMin
                           : key == "anchorMax"        ? &r.anchorMax
                           : key == "pivot"            ? &r.pivot
                           : key == "anchoredPosition" ? &r.anchoredPosition
                           : key == "sizeDelta"        ? &r.sizeDelta
                                                       : nullptr;
        // An unknown key is an error rather than ignored, so a misspelling such as "anchorMn"
        // stops the read instead of leaving a default in place.
        if (!field) return ctx.Fail("anchorMin, anchorMax, pivot, anchoredPosition or sizeDelta");
        if (!FieldCodec<glm::vec2>::Read(value, *field, ctx)) return false;
    }
    return true;
}

// Settings declared on a base type need their type spelled out: it cannot be deduced through the base.
template <class T>
TypeBuilder<T>& GraphicFields(TypeBuilder<T>& b) {
    // Needs T to have color and raycastTarget, its own or inherited. If a member's type changes in
    // the base, the type written here must change with it.
    return b.template Field<Color>("color", &T::color)
        .template Field<bool>("raycastTarget", &T::raycastTarget);
}

// The settings shared by Button, Toggle and Scrollbar. One added here reaches all three, and its
// key must not clash with a field that any of them adds itself.
template <class T>
TypeBuilder<T>& SelectableFields(TypeBuilder<T>& b) {
    return b.template Field<bool>("interactable", &T::interactable)
        .template Field<Transition>("transition", &T::transition)
        .template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
        .template Field<Color>("normalColor", &T::normalColor)
        .template Field<Color>("highlightedColor", &T::highlightedColor)
        .template Field<Color>("pressedColor", &T::pressedColor)
        .template Field<Color>("disabledColor", &T::disabledColor);
}

}  // namespace

void RegisterUITypes() {
    // Each string is spelt like its enumerator. A new enumerator has to be added to its list by
    // hand, as nothing here derives the names.
    EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    EnumNames<TextOverflow>::Set({{"Wrap", TextOverflow::Wrap},
                                  {"Overflow", TextOverflow::Overflow},
                                  {"Truncate", TextOverflow::Truncate}});
    EnumNames<RenderMode>::Set(
        {{"ScreenOverlay", RenderMode::ScreenOverlay}, {"ScreenCamera", RenderMode::ScreenCamera}});
    EnumNames<ScaleMode>::Set({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                               {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    EnumNames<FillMethod>::Set({{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
    EnumNames<Gradient>::Set(
        {{"None", Gradient::None}, {"Horizontal", Gradient::Horizontal}, {"Vertical", Gradient::Vertical}});
    // The same five names appear in ReadRect, so a new field has to be added in both places. As
    // all five members have one type, a name paired with the wrong member would still compile.
    TypeRegistry::Register<UIRect>("UIRect")
        .Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
    TypeRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("camera", &Canvas::camera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingLayerName", &Canvas::sortingLayerName)
        .Field("sortingOrder", &Canvas::sortingOrder);
    TypeRegistry::Register<CanvasScaler>("CanvasScaler")
        .Field("scaleMode", &CanvasScaler::scaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    // Kept in a variable because GraphicFields takes its builder by non-const reference, which a
    // temporary cannot bind to. The same holds for the other named builders below.
    auto image = TypeRegistry::Register<Image>("Image");
    GraphicFields(image)
        .Field("sprite", &Image::sprite)
        .Field("sliced", &Image::sliced)
        .Field("border", &Image::border)
        .Field("filled", &Image::filled)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("gradient", &Image::gradient)
        .Field("gradientColor", &Image::gradientColor);
    auto text = TypeRegistry::Register<Text>("Text");
    GraphicFields(text)
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("overflow", &Text::overflow)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize);
    // clicked is handed to Statics and not to Field, so it is not among the settings. Button adds
    // no fields beyond the shared selectable ones.
    auto button = TypeRegistry::Register<Button>("Button").Statics(&Button::clicked);
    SelectableFields(button);
    auto toggle = TypeRegistry::Register<Toggle>("Toggle");
    // A toggle ends up with both "targetGraphic", from the shared settings, and its own "graphic".
    // They are separate members and easy to mix up.
    SelectableFields(toggle)
        .Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic);
    TypeRegistry::Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    auto scrollbar = TypeRegistry::Register<Scrollbar>("Scrollbar");
    SelectableFields(scrollbar)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps);
    // Takes none of the shared selectable settings, so the chain can run straight on from the
    // temporary builder.
    TypeRegistry::Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    TypeRegistry::Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    TypeRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Field("padding", &VerticalLayoutGroup::padding)
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
        .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
    TypeRegistry::Register<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    TypeRegistry::Register<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
    // Unlike the types above, this is a key of the object node itself, so a node can set its
    // rectangle without an entry for the UIRect behaviour.
    DataFile::RegisterObjectKey("rect", ReadRect);
    // The extension comes from FontAsset, which keeps the loader and the file type it is chosen by
    // in one place.
    Resources::RegisterLoader(FontAsset::kExtension, &FontAsset::Load);
}

}  // namespace platform
