// Data files, templates, instantiation, lookups and scene switches against the fixture assets.
#include <gtest/gtest.h>

#include "platform/core/DataFile.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;
using namespace testing_support;

TEST(Scenes, FirstSceneIsBuiltAndCreatedBeforeItsLoadedEvent) {
    CoreEngine t;
    int loaded = 0;
    t.engine.SceneLoaded().Connect([&](const std::string& name) {
        ++loaded;
        EXPECT_EQ(name, "First");
    });
    ASSERT_TRUE(t.engine.Start("First"));
    EXPECT_EQ(loaded, 1);
    EXPECT_LT(IndexOf("Player create"), IndexOf("Player loaded First"));
    EXPECT_FALSE(Contains("Hidden create")) << "an inactive object is not created at load";

    SceneObject* player = Objects::Find("Player");
    ASSERT_NE(player, nullptr);
    auto* r = player->GetBehaviour<Recorder>();
    EXPECT_FLOAT_EQ(r->speed, 7.5f);
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(r->target.Get(), Objects::FindIncludingInactive("Hidden"))
        << "object references inside the file";
    EXPECT_EQ(r->tint, Color(1, 0, 0, 1));
    ASSERT_EQ(r->items.size(), 1u);
    EXPECT_TRUE(r->items[0]->IsTemplate()) << "a template reference points at the template";
    EXPECT_NEAR(player->Position().z, 4, 1e-5);
    EXPECT_EQ(player->Tag(), "Player");
}

TEST(Scenes, LookupsSeeInactiveObjectsAndTemplates) {
    CoreEngine t;
    ASSERT_TRUE(t.engine.Start("First"));
    EXPECT_EQ(Objects::Find("Hidden"), nullptr);
    EXPECT_NE(Objects::FindIncludingInactive("Hidden"), nullptr);
    EXPECT_NE(Objects::FindIncludingInactive("Coin"), nullptr)
        << "a loaded template is found by the all-objects lookup";
    EXPECT_EQ(Objects::Find("Coin"), nullptr) << "but never counts as active";
    EXPECT_NE(Objects::FindByNamePart("Hid", true), nullptr);
    EXPECT_EQ(Objects::FindByNamePart("Hid", false), nullptr);
    EXPECT_EQ(Objects::FindWithTag("Player")->Name(), "Player");
    EXPECT_EQ(Objects::FindAllOfType<Recorder>(true).size(),
              Objects::FindAllOfType<Recorder>(false).size() + 2)
        << "the inactive object and the template";
    t.Frames(3);
    EXPECT_FALSE(Contains("Coin create")) << "templates never get steps";
}

TEST(Scenes, SwitchKeepsOnlySurvivorsAndRaisesLoadedOnce) {
    CoreEngine t;
    ASSERT_TRUE(t.engine.Start("First"));
    Objects::Find("Keeper")->KeepAcrossScenes();
    int loaded = 0;
    t.engine.SceneLoaded().Connect([&](const std::string&) { ++loaded; });
    ASSERT_TRUE(Scenes::Load("Second"));
    EXPECT_NE(Objects::Find("Player"), nullptr) << "the switch waits for the end of the frame";
    Journal().clear();
    t.Frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Scenes::Current(), "Second");
    EXPECT_EQ(Objects::FindIncludingInactive("Player"), nullptr);
    EXPECT_NE(Objects::Find("Keeper"), nullptr);
    EXPECT_NE(Objects::Find("Newcomer"), nullptr);
    EXPECT_TRUE(Contains("Keeper loaded Second")) << "survivors hear of the new scene";
    EXPECT_TRUE(Contains("Player destroy"));
    EXPECT_FALSE(Scenes::Load("NoSuchScene"));
}

TEST(Scenes, AChildMarkedToSurviveKeepsItsWholeTree) {
    CoreEngine t;
    ASSERT_TRUE(t.engine.Start("First"));
    SceneObject* root = Objects::Create("Village");
    SceneObject* house = Objects::Create("House", root);
    SceneObject* roof = Objects::Create("Roof", house);
    SceneObject* well = Objects::Create("Well", root);
    ObjectRef rootRef(root), roofRef(roof), wellRef(well);
    house->KeepAcrossScenes();
    ASSERT_TRUE(Scenes::Load("Second"));
    t.Frames(1);
    ASSERT_EQ(Scenes::Current(), "Second");
    EXPECT_TRUE(rootRef) << "the root of the marked child";
    EXPECT_TRUE(roofRef) << "below the marked child";
    EXPECT_TRUE(wellRef) << "beside the marked child";
    EXPECT_EQ(Objects::Find("Keeper"), nullptr) << "the rest of the old scene is gone";
}

TEST(Instantiate, CopiesAreNamedCloneAndInternalReferencesFollowTheCopy) {
    CoreEngine t;
    SceneObject* tpl = Resources::Get().LoadTemplate("Things/Pair");
    ASSERT_NE(tpl, nullptr);
    SceneObject* outside = Objects::Create("Outside");
    tpl->GetBehaviour<Recorder>()->items.push_back(outside);

    SceneObject* copy = Objects::Instantiate(*tpl);
    EXPECT_EQ(copy->Name(), "Pair(Clone)");
    SceneObject* copyLeft = copy->FindChild("Left");
    ASSERT_NE(copyLeft, nullptr);
    EXPECT_EQ(copyLeft->Name(), "Left") << "children keep their names";
    auto* root = copy->GetBehaviour<Recorder>();
    EXPECT_EQ(root->target.Get(), copyLeft) << "a reference inside the tree points at the copy";
    EXPECT_EQ(root->peer.Get(), copyLeft->GetBehaviour<Recorder>());
    EXPECT_EQ(root->items.back().Get(), outside) << "a reference outside the tree is kept";
    EXPECT_EQ(tpl->GetBehaviour<Recorder>()->target.Get(), tpl->FindChild("Left"))
        << "the template is untouched";
    EXPECT_TRUE(Contains("Pair(Clone) create"));

    SceneObject* again = Objects::Instantiate(*copy);
    EXPECT_EQ(again->Name(), "Pair(Clone)(Clone)");
    EXPECT_EQ(Resources::Get().LoadTemplate("Things/Pair"), tpl) << "templates are cached";
    auto all = Resources::Get().LoadAllTemplates("Things");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Name(), "Coin");  // name order
    EXPECT_EQ(all[1]->Name(), "Pair");
}

struct BadFile {
    const char* file;
    // A fragment of the message and not the whole text, so the wording around it can change.
    const char* expectedPart;
};

class BadDataFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadDataFiles, FailWithFilePathAndWhatWasExpected) {
    CoreEngine t;
    std::string error;
    SceneObject* o = DataFile::LoadTemplate(
        t.engine, std::string(SPRINTWAY_FIXTURES_DIR) + "/assets/resources/Bad/" + GetParam().file, error);
    EXPECT_EQ(o, nullptr);
    EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expectedPart), std::string::npos) << error;
}

// The paths in the messages count from zero: /children/0/name is the name of the first child. A
// misspelt type, setting or object name is an error and is not skipped.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDataFiles,
    ::testing::Values(BadFile{"Syntax.json", "not valid JSON"},
                      BadFile{"WrongType.json", "/behaviours/0/settings/speed: expected a number"},
                      BadFile{"UnknownType.json", "/behaviours/0/type: expected a registered behaviour type"},
                      BadFile{"UnknownSetting.json", "\"warp\" is not one"},
                      BadFile{"MissingObject.json", "\"Nowhere\" names none"},
                      BadFile{"NoName.json", "/children/0/name: expected a name"}));

TEST(Scenes, BadSceneFileFailsToStart) {
    CoreEngine t;
    std::vector<std::string> errors;
    int id =
        Log::AddListener([&](const std::string& m, const std::string&, LogType) { errors.push_back(m); });
    EXPECT_FALSE(t.engine.Start("Broken"));
    EXPECT_FALSE(t.engine.Start("Missing"));
    Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Broken.json: /objects/0/transform/position: expected an array of 3 numbers"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("Scene \"Missing\" not found"), std::string::npos);
    EXPECT_TRUE(t.engine.AllObjects().empty()) << "a failed load leaves nothing half-built";
}
