// The panel base: hidden from creation, shown with its trigger, hidden 0.2 s after asked, and the
// standard buttons raising the class-wide events of their copy of the base.
#include <gtest/gtest.h>

#include "game/menus/PanelUIBase.h"
#include "game/menus/Varnel/PanelUIBase.h"
#include "platform/anim/Animator.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// A show animation of the panel's own, beside a scene of nothing: the game's panels have none.
GameOptions PanelAssets() {
    GameOptions options;
    options.assets = testing_support::FixtureAssets("panel");
    return options;
}

// A panel object with a content object (with or without an animator) and the four buttons.
template <class P>
P* MakePanel(const std::string& name, bool animated = true, bool content = true) {
    // The panel behaviour goes on last, after its content and buttons exist. Callers read PanelObj
    // straight after this call with no step in between, so the children have to be in place by the
    // time P is added.
    SceneObject* root = Objects::Create(name);
    if (content) {
        SceneObject* obj = Objects::Create("PanelObj", root);
        if (animated)
            obj->AddBehaviour<Animator>()->SetController(Resources::Get().Load<AnimController>("Anim/Panel"));
        for (const char* b : {"ButtonSave", "ButtonAgain", "ButtonCancel", "ButtonMenu"})
            Objects::Create(b, obj)->AddBehaviour<Button>();
    }
    return root->AddBehaviour<P>();
}

// Neither lookup is checked, so this is only for panels made with content; one made with content =
// false has no PanelObj child to search.
Button* ButtonOf(SceneObject& panel, const char* name) {
    return panel.FindChild(std::string("PanelObj/") + name)->GetBehaviour<Button>();
}

}  // namespace

TEST(PanelUIBase, StartsHiddenShowsWithItsTriggerAndHidesAfterADelay) {
    GameHarness game(PanelAssets());
    ASSERT_TRUE(game.Start("Empty"));
    auto* panel = MakePanel<PanelUIBase>("Menu");
    ASSERT_TRUE(panel->PanelObj);
    EXPECT_FALSE(panel->PanelObj->ActiveSelf()) << "hidden from creation";
    panel->ShowHide(true);
    EXPECT_TRUE(panel->PanelObj->ActiveInHierarchy()) << "shown at once";
    // One step is needed to reach the end of the frame where the trigger is set, and the second
    // gives the animator an update in which to follow it.
    game.Step(2);
    EXPECT_EQ(panel->anim->CurrentStateName(), "Show") << "the trigger is set at the end of the frame";

    panel->ShowHide(false);
    // The two checks bracket the delay: 11 steps after the request the panel must still be there,
    // and at 13 it must be gone, so 0.2 s falls in between.
    game.Step(11);
    EXPECT_TRUE(panel->PanelObj->ActiveSelf()) << "still visible for 0.2 s";
    game.Step(2);
    EXPECT_FALSE(panel->PanelObj->ActiveSelf());
}

TEST(PanelUIBase, AShowWithinTheHideDelayIsUndoneByThePendingHide) {
    GameHarness game(PanelAssets());
    ASSERT_TRUE(game.Start("Empty"));
    auto* panel = MakePanel<PanelUIBase>("Menu");
    panel->ShowHide(true);
    game.Step(2);
    panel->ShowHide(false);
    game.Step(3);
    // This comes 3 steps after the hide was asked for, while its delay still runs. Showing does
    // not cancel the waiting hide, which falls due about 12 steps after its request, well inside
    // the 20 steps that follow.
    panel->ShowHide(true);
    game.Step(20);
    EXPECT_FALSE(panel->PanelObj->ActiveSelf());
}

TEST(PanelUIBase, ButtonsHideThePanelAndRaiseTheEventsOfTheirCopy) {
    GameHarness game(PanelAssets());
    ASSERT_TRUE(game.Start("Empty"));
    auto* a = MakePanel<PanelUIBase>("A");
    // Made without an animator, so its Save button below also shows that raising the events does
    // not depend on one.
    auto* b = MakePanel<PanelUIBase>("B", false);
    auto* v = MakePanel<Varnel::PanelUISave>("V");
    int saves = 0, agains = 0, varnelSaves = 0;
    std::vector<bool> showHides;
    auto s1 = PanelUIBase::OnSave.Connect([&] { ++saves; });
    auto s2 = PanelUIBase::OnAgain.Connect([&] { ++agains; });
    auto s3 = Varnel::PanelUIBase::OnSave.Connect([&] { ++varnelSaves; });
    auto s4 = Varnel::PanelUISave::OnPanelShowHide.Connect([&](bool show) { showHides.push_back(show); });
    // Buttons of a hidden panel cannot be pressed: show them first.

    a->ShowHide(true);
    b->ShowHide(true);
    v->ShowHide(true);
    // Drops whatever showing v has reported, so that the final comparison sees only what the Save
    // button causes.
    showHides.clear();
    game.Step(1);
    ButtonOf(b->Object(), "ButtonSave")->Click();  // another panel of the same copy
    // 2 steps are too few for the 0.06 s wait and the 3 after them are enough, so the event is
    // caught between the 2nd and the 5th step.
    game.Step(2);
    EXPECT_EQ(saves, 0) << "after 0.06 s, not at once";
    game.Step(3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(varnelSaves, 0) << "the other copy has its own events";

    ButtonOf(a->Object(), "ButtonAgain")->Click();
    ButtonOf(a->Object(), "ButtonMenu")->Click();
    // 30 steps outlast both the short wait before the event and the 0.2 s hide delay after it.
    game.Step(30);
    EXPECT_EQ(agains, 1);
    EXPECT_FALSE(a->PanelObj->ActiveSelf()) << "Again hid the panel";

    ButtonOf(v->Object(), "ButtonSave")->Click();
    game.Step(5);
    EXPECT_EQ(varnelSaves, 1);
    EXPECT_EQ(saves, 1);
    // A single false also means that the hidings of a and b, which belong to the other copy, were
    // not reported here.
    EXPECT_EQ(showHides, std::vector<bool>{false}) << "the save panel reports its own hiding";
    EXPECT_EQ(Varnel::PanelUISave::instance.Get(), v);

    // The events belong to the classes and outlive this test, while the handlers hold references
    // to its local counters. A handler left connected would write to dead variables as soon as a
    // later test raised the event.
    PanelUIBase::OnSave.Disconnect(s1);
    PanelUIBase::OnAgain.Disconnect(s2);
    Varnel::PanelUIBase::OnSave.Disconnect(s3);
    Varnel::PanelUISave::OnPanelShowHide.Disconnect(s4);
}

TEST(PanelUIBase, MenuOnlyWaitsAndAPanelWithoutContentChangesNothing) {
    GameHarness game(PanelAssets());
    ASSERT_TRUE(game.Start("Empty"));
    auto* menu = MakePanel<PanelUIBase>("Menu");
    menu->ShowHide(true);
    ButtonOf(menu->Object(), "ButtonMenu")->Click();
    // Far longer than the 0.2 s hide delay, so a hide started by the button would have shown by
    // now.
    game.Step(30);
    EXPECT_TRUE(menu->PanelObj->ActiveSelf()) << "ButtonMenu only waits";

    auto* empty = MakePanel<PanelUIBase>("Empty", false, false);
    EXPECT_FALSE(empty->PanelObj);
    empty->ShowHide(true);
    empty->ShowHide(false);
    game.Step(30);  // nothing to show or hide, and nothing breaks

    auto* plain = MakePanel<PanelUIBase>("Plain", false);
    plain->ShowHide(true);
    game.Step(2);
    EXPECT_TRUE(plain->PanelObj->ActiveSelf()) << "shown without a trigger";
    EXPECT_FALSE(plain->anim);
}
