// Colouring the characters in the real game scene: the palette stored once on a fresh install and shown
// on every part, the picker dragged by the pointer colouring the chosen part of the character on show
// as it moves, and the colours kept under the joined keys for the next visit.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/shops/ColorWorker.h"
#include "game/shops/ShopControllerPlayers.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/picker/ColorPicker.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/UIRect.h"
#include "tests/game/DefaultPalettes.h"
#include "tests/game/GameHarness.h"

using platform::Color;
using platform::SceneObject;
using platform::StoredValues;
using testing_support::GameHarness;

namespace {

using testing_support::Palette;

ShopControllerPlayers& Shop() {
    return *ShopControllerPlayers::instance;
}

SceneObject* Character(int index) {
    return Shop().list_Players[size_t(index)].Get();
}

Color Stored(const std::string& player, const std::string& part) {
    return {StoredValues::GetFloat(player + part + "_r"), StoredValues::GetFloat(player + part + "_g"),
            StoredValues::GetFloat(player + part + "_b"), StoredValues::GetFloat(player + part + "_a")};
}

void ExpectNear(Color got, Color want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 1e-3f) << where;
    EXPECT_NEAR(got.g, want.g, 1e-3f) << where;
    EXPECT_NEAR(got.b, want.b, 1e-3f) << where;
    EXPECT_NEAR(got.a, want.a, 1e-3f) << where;
}

// Every shape of the part wears the colour, not only the first one.
void ExpectPartColour(SceneObject& character, const std::string& part, Color want) {
    SceneObject* group = character.FindChild(part);
    ASSERT_NE(group, nullptr) << character.Name() << " has no " << part;
    auto renderers = group->GetBehavioursInChildren<platform::MeshRenderer>(true);
    ASSERT_GT(renderers.size(), 1u) << "a part is a group of shapes";
    for (platform::MeshRenderer* r : renderers)
        for (platform::Material* m : r->DrawnMaterials()) {
            ExpectNear(m->GetColor(), want, character.Name() + "/" + part + "/" + r->Object().Name());
            EXPECT_EQ(m->Shader(), "Standard");
        }
}

// A screen point of the picker from its own fractions: (0,0) lower left, (1,1) upper right.
glm::vec2 OnPicker(glm::vec2 local) {
    platform::Rect r = platform::UIRect::Of(*Helpers::Find("Picker 2.0")).ScreenRect();
    return {r.x + local.x * r.width, r.y + local.y * r.height};
}

platform::ColorPicker& Picker() {
    return *Helpers::Find<platform::ColorPicker>("Picker 2.0");
}

constexpr float kStripX = 0.935f;  // the middle of the hue strip

}  // namespace

TEST(Colouring, AFreshInstallStoresEveryPaletteOnceAndShowsItOnEveryPart) {
    GameHarness game;
    ASSERT_TRUE(game.LoadToShop());
    ASSERT_EQ(Shop().list_Players.size(), std::size(testing_support::kDefaultPalettes));
    for (size_t i = 0; i < std::size(testing_support::kDefaultPalettes); ++i) {
        const Palette& p = testing_support::kDefaultPalettes[i];
        SceneObject& character = *Character(int(i));
        ASSERT_EQ(character.Name(), p.name);
        for (const char* part : {"hair", "tail"}) {
            ExpectNear(Stored(p.name, part), p.hairAndTail, std::string(p.name) + part);
            ExpectPartColour(character, part, p.hairAndTail);
        }
        ExpectNear(Stored(p.name, "body"), p.body, std::string(p.name) + "body");
        ExpectPartColour(character, "body", p.body);
    }

    // Colours with no red at all are colours like any other: the palette is not stored over them,
    // nor over the other parts of that character (player1's own body has no red).
    const Color blue{0, 0.2f, 1, 1}, black{0, 0, 0, 1};
    Shop().colorWorker->StoreDefaultColor("player1", "hair", blue.r, blue.g, blue.b, blue.a);
    Shop().colorWorker->StoreDefaultColor("player3", "tail", black.r, black.g, black.b, black.a);
    ASSERT_TRUE(game.RevisitShop());
    ExpectNear(Stored("player1", "hair"), blue, "player1 hair");
    ExpectPartColour(*Character(1), "hair", blue);
    ExpectPartColour(*Character(1), "tail", testing_support::kDefaultPalettes[1].hairAndTail);
    ExpectPartColour(*Character(1), "body", testing_support::kDefaultPalettes[1].body);
    ExpectPartColour(*Character(3), "tail", black);
    ExpectPartColour(*Character(3), "hair", testing_support::kDefaultPalettes[3].hairAndTail);
    EXPECT_TRUE(game.Errors().empty()) << game.log.All();
}

TEST(Colouring, DraggingThePickerColoursTheChosenPartAsItMovesAndKeepsItForTheNextVisit) {
    GameHarness game;
    ASSERT_TRUE(game.LoadToShop());
    SceneObject* panel = Helpers::Find("PanelColorChanger");
    ASSERT_FALSE(panel->ActiveSelf());
    game.Click("ButtonPaint");
    ASSERT_TRUE(panel->ActiveInHierarchy());

    game.Click("ButtonHead");
    EXPECT_EQ(Shop().colorWorker->objectToChange, "hair");
    ExpectPartColour(*Character(0), "hair",
                     testing_support::kDefaultPalettes[0].hairAndTail);  // choosing a part paints nothing

    game.Tap(OnPicker({kStripX, 0.36f}));  // hue: green, a little toward cyan
    platform::Input::QueuePointerDown(OnPicker({0.2f, 0.5f}));
    game.Step();
    Color pressed = Picker().CurrentColor();
    ExpectPartColour(*Character(0), "hair", pressed);
    platform::Input::QueuePointerMove(OnPicker({0.5f, 0.8f}));
    game.Step();
    Color moved = Picker().CurrentColor();
    ASSERT_NE(moved, pressed);
    ExpectPartColour(*Character(0), "hair", moved);             // the runner on the stage follows the drag
    platform::Input::QueuePointerMove(OnPicker({1.0f, 1.2f}));  // past the box's corner: pure green
    game.Step();
    platform::Input::QueuePointerUp(OnPicker({1.0f, 1.2f}));
    game.Step();
    Color picked = Picker().CurrentColor();
    EXPECT_EQ(picked.r, 0);
    EXPECT_EQ(picked.g, 1);
    EXPECT_NEAR(picked.b, 0.16f, 0.03f);
    ExpectPartColour(*Character(0), "hair", picked);
    ExpectNear(Stored("player0", "hair"), picked, "stored under player0 + hair + channel");
    ExpectPartColour(*Character(0), "body", testing_support::kDefaultPalettes[0].body);
    ExpectPartColour(*Character(0), "tail", testing_support::kDefaultPalettes[0].hairAndTail);

    // The tail of the character now on show; the first one keeps its colours.
    game.Click("ButtonPrev_players");  // steps forward
    game.StepSeconds(1.6f);
    ASSERT_EQ(Shop().sliderCounter, 1);
    game.Click("ButtonBack");
    EXPECT_EQ(Shop().colorWorker->objectToChange, "tail");
    game.Tap(OnPicker({0.7f, 0.25f}));
    Color tail = Picker().CurrentColor();
    ASSERT_NE(tail, picked);
    ExpectPartColour(*Character(1), "tail", tail);
    ExpectNear(Stored("player1", "tail"), tail, "player1 tail");
    ExpectNear(Stored("player0", "tail"), testing_support::kDefaultPalettes[0].hairAndTail, "player0 tail");

    ASSERT_TRUE(game.RevisitShop());
    ExpectPartColour(*Character(0), "hair", picked);  // no red in it, and kept all the same
    ExpectPartColour(*Character(0), "body", testing_support::kDefaultPalettes[0].body);
    ExpectPartColour(*Character(1), "tail", tail);
    ExpectPartColour(*Character(1), "hair", testing_support::kDefaultPalettes[1].hairAndTail);
    EXPECT_TRUE(game.Errors().empty()) << game.log.All();
}

TEST(Colouring, ACharacterOutsideThePaletteKeepsItsOwnColoursUntilOneIsPicked) {
    GameHarness game;
    ASSERT_TRUE(game.LoadToShop());
    SceneObject* templ = game.engine.GetResources().LoadTemplate("Players/player2");
    SceneObject* guest = platform::Objects::Instantiate(*templ, {0, 0, 30}, glm::quat(1, 0, 0, 0));
    guest->SetName("guest");
    game.Step();
    auto* torso = guest->FindChild("body/torso")->GetBehaviour<platform::MeshRenderer>();
    Color own = torso->DrawnMaterials()[0]->GetColor();

    Shop().colorWorker->ApplyStartColor(*guest, "body");
    EXPECT_FALSE(StoredValues::HasKey("guestbody_r")) << "no palette of its own";
    ExpectNear(torso->DrawnMaterials()[0]->GetColor(), own, "unchanged");

    const Color orange{1, 0.5f, 0, 1};
    Shop().colorWorker->StoreDefaultColor("guest", "body", orange.r, orange.g, orange.b, orange.a);
    Shop().colorWorker->ApplyStartColor(*guest, "body");
    ExpectPartColour(*guest, "body", orange);
}
