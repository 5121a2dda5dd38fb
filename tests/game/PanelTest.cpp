// The panel base: hidden from creation, shown with its trigger, hidden 0.2 s after asked, and the
// standard buttons raising the class-wide events of their copy of the base.
#include <gtest/gtest.h>

#include "game/menus/PanelUIBase.h"
#include "game/menus/RegisterMenus.h"
#include "game/menus/Varnel/PanelUIBase.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

struct PanelFixture {
    PanelFixture() {
        Log::SetEcho(false);
        RegisterAnimTypes();
        RegisterMenus();
    }
    ~PanelFixture() { Log::SetEcho(true); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
    // A panel object with a content object (with or without an animator) and the four buttons.
    template <class P>
    P* MakePanel(const std::string& name, bool animated = true, bool content = true) {
        SceneObject* root = Objects::Create(name);
        if (content) {
            SceneObject* obj = Objects::Create("PanelObj", root);
            if (animated)
                obj->AddBehaviour<Animator>()->SetController(
                    Resources::Get().Load<AnimController>("Anim/Panel"));
            for (const char* b : {"ButtonSave", "ButtonAgain", "ButtonCancel", "ButtonMenu"})
                Objects::Create(b, obj)->AddBehaviour<Button>();
        }
        return root->AddBehaviour<P>();
    }
    Button* ButtonOf(SceneObject& panel, const char* name) {
        return panel.FindChild(std::string("PanelObj/") + name)->GetBehaviour<Button>();
    }
    Engine engine{EngineConfig{std::string(SPRINTWAY_FIXTURES_DIR) + "/assets"}};
};

}  // namespace

TEST(PanelUIBase, StartsHiddenShowsWithItsTriggerAndHidesAfterADelay) {
    PanelFixture f;
    auto* panel = f.MakePanel<PanelUIBase>("Menu");
    ASSERT_TRUE(panel->PanelObj);
    EXPECT_FALSE(panel->PanelObj->ActiveSelf()) << "hidden from creation";
    panel->ShowHide(true);
    EXPECT_TRUE(panel->PanelObj->ActiveInHierarchy()) << "shown at once";
    f.Frames(2);
    EXPECT_EQ(panel->anim->CurrentStateName(), "Show") << "the trigger is set at the end of the frame";

    panel->ShowHide(false);
    f.Frames(11);
    EXPECT_TRUE(panel->PanelObj->ActiveSelf()) << "still visible for 0.2 s";
    f.Frames(2);
    EXPECT_FALSE(panel->PanelObj->ActiveSelf());
}

TEST(PanelUIBase, AShowWithinTheHideDelayIsUndoneByThePendingHide) {
    PanelFixture f;
    auto* panel = f.MakePanel<PanelUIBase>("Menu");
    panel->ShowHide(true);
    f.Frames(2);
    panel->ShowHide(false);
    f.Frames(3);
    panel->ShowHide(true);
    f.Frames(20);
    EXPECT_FALSE(panel->PanelObj->ActiveSelf());
}

TEST(PanelUIBase, ButtonsHideThePanelAndRaiseTheEventsOfTheirCopy) {
    PanelFixture f;
    auto* a = f.MakePanel<PanelUIBase>("A");
    auto* b = f.MakePanel<PanelUIBase>("B", false);
    auto* v = f.MakePanel<Varnel::PanelUISave>("V");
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
    showHides.clear();
    f.Frames(1);
    f.ButtonOf(b->Object(), "ButtonSave")->Click();  // another panel of the same copy
    f.Frames(2);
    EXPECT_EQ(saves, 0) << "after 0.06 s, not at once";
    f.Frames(3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(varnelSaves, 0) << "the other copy has its own events";

    f.ButtonOf(a->Object(), "ButtonAgain")->Click();
    f.ButtonOf(a->Object(), "ButtonMenu")->Click();
    f.Frames(30);
    EXPECT_EQ(agains, 1);
    EXPECT_FALSE(a->PanelObj->ActiveSelf()) << "Again hid the panel";

    f.ButtonOf(v->Object(), "ButtonSave")->Click();
    f.Frames(5);
    EXPECT_EQ(varnelSaves, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(showHides, std::vector<bool>{false}) << "the save panel reports its own hiding";
    EXPECT_EQ(Varnel::PanelUISave::instance.Get(), v);

    PanelUIBase::OnSave.Disconnect(s1);
    PanelUIBase::OnAgain.Disconnect(s2);
    Varnel::PanelUIBase::OnSave.Disconnect(s3);
    Varnel::PanelUISave::OnPanelShowHide.Disconnect(s4);
}

TEST(PanelUIBase, MenuOnlyWaitsAndAPanelWithoutContentChangesNothing) {
    PanelFixture f;
    auto* menu = f.MakePanel<PanelUIBase>("Menu");
    menu->ShowHide(true);
    f.ButtonOf(menu->Object(), "ButtonMenu")->Click();
    f.Frames(30);
    EXPECT_TRUE(menu->PanelObj->ActiveSelf()) << "ButtonMenu only waits";

    auto* empty = f.MakePanel<PanelUIBase>("Empty", false, false);
    EXPECT_FALSE(empty->PanelObj);
    empty->ShowHide(true);
    empty->ShowHide(false);
    f.Frames(30);  // nothing to show or hide, and nothing breaks

    auto* plain = f.MakePanel<PanelUIBase>("Plain", false);
    plain->ShowHide(true);
    f.Frames(2);
    EXPECT_TRUE(plain->PanelObj->ActiveSelf()) << "shown without a trigger";
    EXPECT_FALSE(plain->anim);
}
