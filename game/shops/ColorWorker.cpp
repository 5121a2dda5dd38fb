/*
 * Turns a pick in the colour picker into a repainted part of the character on show, and restores
 * stored colours when the shop starts. The part buttons only change objectToChange; a picker
 * change then finds the shown character through ShopControllerPlayers and starts ApplyColor, which
 * paints and stores at the end of the frame. ApplyStartColor goes the other way, from StoredValues
 * to the materials, and stores the palette first where a part has no colour yet. Both directions
 * build their keys with Key, so renaming a character or a part loses its stored colours.
 */
#include "game/shops/ColorWorker.h"

#include <array>

#include "game/flow/Helpers.h"
#include "game/shops/ShopControllerPlayers.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/picker/ColorPicker.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using platform::Color;
using platform::SceneObject;
using platform::StoredValues;

namespace {

constexpr const char* kShader = "Standard";
constexpr const char* kParts[] = {"hair", "tail", "body"};  // the order the palette is stored in

// Hair and tail share one preset and the body has its own. The name is compared whole, so an entry
// serves only a character object with exactly that name.
struct Palette {
    const char* name;
    Color hairAndTail, body;
};

const std::array<Palette, 6> kPalette = {{
    {"player0", {1, 0, 0.6f}, {0.972549f, 0.7254902f, 0.8117647f}},
    {"player1", {0.035294f, 0, 0.466666f}, {0, 0, 0.1764f}},
    {"player2", {0.831f, 0.666f, 0.125f}, {0.98f, 0.682f, 0.333f}},
    {"player3", {0.329f, 0.121f, 0.427f}, {0.56f, 0.564f, 0.564f}},
    {"player4", {0.109f, 0.16f, 0.53f}, {0.039f, 0.039f, 0.289f}},
    {"player5", {0.011f, 0.313f, 0.666f}, {0.152f, 0.407f, 0.721f}},
}};

const Palette* PaletteOf(std::string_view name) {
    for (const Palette& p : kPalette)
        if (name == p.name) return &p;
    // Null marks a character without presets; ApplyStartColor and StoreDefaults both test for it.
    return nullptr;
}

// Joins the pieces without a separator: "player0", "hair" and "_r" give "player0hair_r". The 2 in
// the reserve is the length of the channel suffix.
std::string Key(std::string_view player, std::string_view part, const char* channel) {
    std::string key;
    key.reserve(player.size() + part.size() + 2);
    key.append(player).append(part).append(channel);
    return key;
}

Color StoredColor(const std::string& player, const std::string& part) {
    return {StoredValues::GetFloat(Key(player, part, "_r")), StoredValues::GetFloat(Key(player, part, "_g")),
            StoredValues::GetFloat(Key(player, part, "_b")), StoredValues::GetFloat(Key(player, part, "_a"))};
}

// A part has been coloured once its channels are stored, whatever the colour: black and blues have a
// red of 0 too.
bool IsStored(const std::string& player, const std::string& part) {
    return StoredValues::HasKey(Key(player, part, "_r"));
}

// The first direct child whose name holds the part's name: a part is a group of shapes.
SceneObject* PartOf(const SceneObject& character, std::string_view part) {
    for (SceneObject* child : character.Children())
        if (child && child->Name().find(part) != std::string::npos) return child;
    return nullptr;
}

void Paint(SceneObject& part, Color color) {
    for (platform::MeshRenderer* renderer : part.GetBehavioursInChildren<platform::MeshRenderer>(true))
        for (platform::Material* material : renderer->Materials()) {
            // The shader goes on first, whatever the material had before, so that the colour is
            // set on the shader that will draw it.
            material->SetShader(kShader);
            material->SetColor(platform::Material::kMainColor, color);
        }
}

// The image and the label are optional: a button lacking one of them still gets the other
// recoloured.
void SetButtonLook(const platform::Ref<platform::Button>& button, bool chosen) {
    if (!button) return;
    SceneObject& o = button->Object();
    if (auto* image = o.GetBehaviour<platform::Image>())
        image->color = chosen ? Color(1, 0.7058824f, 0) : Color(0.227451f, 0.3058824f, 0.3882353f);
    if (auto* label = o.GetBehaviourInChildren<platform::Text>(true))
        label->color = chosen ? Color(0.1176471f, 0.1647059f, 0.2196078f) : Color::White();
}

}  // namespace

void ColorWorker::OnCreate() {
    buttonBody = Helpers::Find<platform::Button>("ButtonBody");
    buttonHead = Helpers::Find<platform::Button>("ButtonHead");
    buttonBack = Helpers::Find<platform::Button>("ButtonBack");
    colorPicker = Helpers::Find<platform::ColorPicker>("Picker 2.0");
    // Choosing a part recolours nothing by itself: the next pick does.
    if (buttonBody) buttonBody->onClick.Connect(this, &ColorWorker::ChooseBody);
    if (buttonHead) buttonHead->onClick.Connect(this, &ColorWorker::ChooseHair);
    if (buttonBack) buttonBack->onClick.Connect(this, &ColorWorker::ChooseTail);
    ShowChosenPart();
}

void ColorWorker::OnFirstFrame() {
    // Connected a step later than the part buttons, so picker changes raised before the first
    // frame recolour nothing.
    if (colorPicker) colorPicker->OnValueChanged().Connect(this, &ColorWorker::PickerChanged);
}

void ColorWorker::Choose(const char* part) {
    objectToChange = part;
    ShowChosenPart();
}

void ColorWorker::ShowChosenPart() {
    SetButtonLook(buttonBody, objectToChange == "body");
    SetButtonLook(buttonHead, objectToChange == "hair");
    SetButtonLook(buttonBack, objectToChange == "tail");
}

// The colour passed in is ignored, because ApplyColor reads the picker itself later. The index is
// checked against the list since the shop may not have any characters yet.
void ColorWorker::PickerChanged(Color) {
    ShopControllerPlayers* shop = ShopControllerPlayers::instance.Get();
    if (!shop || shop->sliderCounter < 0 || size_t(shop->sliderCounter) >= shop->list_Players.size()) return;
    if (SceneObject* character = shop->list_Players[size_t(shop->sliderCounter)].Get())
        DefineAndApplyColor(*character);
}

void ColorWorker::DefineAndApplyColor(SceneObject& character) {
    StartRoutine(ApplyColor(platform::ObjectRef(&character)));
}

platform::Routine ColorWorker::ApplyColor(platform::ObjectRef character) {
    // After this wait the picker's channels and objectToChange are read as they stand at the end
    // of the frame, so several changes in one frame all paint the same final colour. The character
    // may be gone by then, hence the test that follows.
    co_await platform::WaitEndOfFrame{};
    if (!character || !colorPicker) co_return;
    Color picked{colorPicker->R(), colorPicker->G(), colorPicker->B(), colorPicker->A()};
    SceneObject* part = PartOf(*character, objectToChange);
    if (!part) co_return;
    Paint(*part, picked);
    StoreDefaultColor(character->Name(), objectToChange, picked.r, picked.g, picked.b, picked.a);
}

void ColorWorker::ApplyStartColor(SceneObject& character, const std::string& part) {
    SceneObject* child = PartOf(character, part);
    if (!child) return;
    const std::string& name = character.Name();
    // StoreDefaults fills in all the parts still missing, so for a new "player1" the first call
    // stores hair, tail and body and the later calls find theirs present.
    if (PaletteOf(name) && !IsStored(name, part)) StoreDefaults(name);
    // A character without a palette keeps its own colours until the player picks one.
    if (!IsStored(name, part)) return;
    Paint(*child, StoredColor(name, part));
}

void ColorWorker::StoreDefaults(const std::string& playerName) {
    const Palette* palette = PaletteOf(playerName);
    if (!palette) return;
    for (const char* part : kParts) {
        // A part the player has already coloured keeps its colour.
        if (IsStored(playerName, part)) continue;
        // For "player0" the body gets red 0.972549, while hair and tail both get red 1; alpha is
        // stored as 1 for all three.
        Color c = std::string_view(part) == "body" ? palette->body : palette->hairAndTail;
        StoreDefaultColor(playerName, part, c.r, c.g, c.b, 1);
    }
}

// IsStored looks at the red channel alone, so the four channels must be written together or
// StoredColor would read an incomplete colour.
void ColorWorker::StoreDefaultColor(const std::string& playerName, const std::string& part, float r, float g,
                                    float b, float a) {
    StoredValues::SetFloat(Key(playerName, part, "_r"), r);
    StoredValues::SetFloat(Key(playerName, part, "_g"), g);
    StoredValues::SetFloat(Key(playerName, part, "_b"), b);
    StoredValues::SetFloat(Key(playerName, part, "_a"), a);
}

void ColorWorker::Register() {
    platform::TypeRegistry::Register<ColorWorker>("ColorWorker")
        .Field("objectToChange", &ColorWorker::objectToChange);
}
