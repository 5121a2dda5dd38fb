// Data files as people write them: compact transforms, copies of templates whose behaviours and
// children are changed in place, templates inside templates, enumerations by name, and files that
// nest too deep failing with their place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ClassStatics.h"
#include "platform/core/DataFile.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;
using namespace testing_support;

TEST(DataFile, TemplateCopiesChangeTheirBehavioursAndChildrenInPlace) {
    CoreEngine t;
    SceneObject* row = Resources::Get().LoadTemplate("Compose/Row");
    ASSERT_NE(row, nullptr);
    SceneObject* first = row->FindChild("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LocalPosition(), glm::vec3(0, 0, 5)) << "a transform part straight on the node";
    ASSERT_EQ(first->GetBehaviours<Recorder>().size(), 1u) << "the entry changed the copy's recorder";
    auto* rec = first->GetBehaviour<Recorder>();
    EXPECT_EQ(rec->label, "first");
    EXPECT_EQ(rec->mood, Mood::eager) << "an enumeration by name";
    EXPECT_EQ(rec->target.Get(), first->FindChild("Left")) << "its reference still follows the copy";

    ASSERT_EQ(first->ChildCount(), 3u) << "Left and Right changed in place, Extra added";
    SceneObject* left = first->FindChild("Left");
    EXPECT_EQ(left->LocalPosition(), glm::vec3(-1, 0, 0)) << "what the override does not name is kept";
    EXPECT_EQ(left->LocalScale(), glm::vec3(2, 2, 2));
    ASSERT_EQ(left->GetBehaviours<Recorder>().size(), 1u);
    EXPECT_EQ(left->GetBehaviour<Recorder>()->count, 3);
    EXPECT_EQ(first->FindChild("Extra")->Tag(), "Coin");

    SceneObject* second = row->FindChild("Second");
    EXPECT_EQ(second->GetBehaviour<Recorder>()->label, "") << "a plain copy is the template";
    EXPECT_NEAR(second->LocalEulerAngles().y, 90, 1e-3);

    SceneObject* pair = Resources::Get().LoadTemplate("Things/Pair");
    EXPECT_EQ(pair->FindChild("Left")->LocalScale(), glm::vec3(1)) << "the template itself is untouched";
    EXPECT_EQ(pair->ChildCount(), 2u);
}

TEST(DataFile, OverridesReachIntoTemplatesInsideTemplates) {
    CoreEngine t;
    SceneObject* nest = Resources::Get().LoadTemplate("Compose/Nest");
    ASSERT_NE(nest, nullptr);
    SceneObject* left = nest->FindChild("First/Left");
    ASSERT_NE(left, nullptr);
    auto* rec = left->GetBehaviour<Recorder>();
    EXPECT_EQ(rec->speed, 2.5f);
    EXPECT_EQ(rec->count, 3) << "the inner file's own override stays";
    EXPECT_EQ(nest->FindChild("First")->ChildCount(), 3u);
}

TEST(DataFile, AnUnknownEnumerationNameListsTheNames) {
    CoreEngine t;
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-enum-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Bad.json")
        << R"({"name": "X", "behaviours": [{"type": "Recorder", "settings": {"mood": "sulky"}}]})";
    std::string error;
    EXPECT_EQ(DataFile::LoadTemplate(t.engine, dir / "Bad.json", error), nullptr);
    EXPECT_NE(error.find("/behaviours/0/settings/mood: expected an integer or one of \"calm\", \"eager\""),
              std::string::npos)
        << error;
    std::filesystem::remove_all(dir);
}

TEST(DataFile, NestingTooDeepFailsWithThePlaceInsteadOfOverflowingTheStack) {
    CoreEngine t;
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-deep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "Deep.json");
        const int levels = 5000;
        for (int i = 0; i < levels; ++i)
            out << R"({"name": "n", "children": [)";
        out << R"({"name": "leaf"})";
        for (int i = 0; i < levels; ++i)
            out << "]}";
    }
    std::string error;
    EXPECT_EQ(DataFile::LoadTemplate(t.engine, dir / "Deep.json", error), nullptr);
    EXPECT_NE(error.find("Deep.json"), std::string::npos) << error;
    EXPECT_NE(error.find("levels of nested objects"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

namespace {
// The starting values that must come back: 7, two items and no handlers.
int counter = 7;
std::vector<int> items{1, 2};
Signal<> event;
}  // namespace

TEST(ClassStatics, GoBackToTheirFirstRegisteredValuesWhenTheLastEngineEnds) {
    ClassStatics::Keep(&counter);
    ClassStatics::Keep(&items);
    ClassStatics::Keep(&event);
    {
        CoreEngine outer;
        counter = 9;
        items.push_back(3);
        event.Connect([] {});
        ClassStatics::Keep(&counter);  // again: the first value stays the one restored
        { CoreEngine inner; }
        EXPECT_EQ(counter, 9) << "an inner engine ending leaves the outer one's state alone";
    }
    EXPECT_EQ(counter, 7);
    EXPECT_EQ(items, (std::vector<int>{1, 2}));
    EXPECT_EQ(event.HandlerCount(), 0u);
}
