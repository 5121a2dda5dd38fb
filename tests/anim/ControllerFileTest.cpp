// Controllers and animators from data files: the settings of a template, and bad files that say where
// and what.
#include "tests/anim/AnimTestSupport.h"

using namespace platform;
using namespace anim_test;

// Covers two templates: one whose animator runs at the speed its file sets, and one whose animator
// starts switched off. Both are instantiated, because the template itself must stay as loaded.
TEST(AnimFiles, TemplateSettingsAndCopies) {
    // Building the world registers the animation types and points the engine at the fixture
    // assets, so it has to come before the first load.
    AnimWorld w;
    SceneObject* runnerTemplate = Resources::Get().LoadTemplate("Runner");
    // ASSERT rather than EXPECT, since the next line dereferences the pointer.
    ASSERT_NE(runnerTemplate, nullptr);
    SceneObject* runner = Objects::Instantiate(*runnerTemplate);
    auto* a = runner->GetBehaviour<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Controller(), w.Controller("Anim/Runner")) << "one controller, shared through the cache";
    EXPECT_FLOAT_EQ(a->Speed(), 2);
    a->Play("Roll");
    w.Frames(4);  // 0.125 s of the clip at speed 2
    EXPECT_NEAR(runner->FindChild("Body/Collider")->LocalScale().y, 0.75f, 1e-5);
    EXPECT_NEAR(runnerTemplate->FindChild("Body/Collider")->LocalScale().y, 1, 1e-5)
        << "the copy's animator poses the copy";

    SceneObject* pickup = Objects::Instantiate(*Resources::Get().LoadTemplate("Pickup"));
    auto* off = pickup->GetBehaviour<Animator>();
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->Enabled()) << "the \"enabled\" setting switches the animator off";
    off->SetTrigger("Trigger");
    w.Frames(8);
    // The trigger still moves the state machine on while the animator is disabled; being disabled
    // holds back the pose, not the states.
    EXPECT_TRUE(off->IsInState("Hidden"));
    EXPECT_EQ(pickup->LocalScale(), glm::vec3(1)) << "a disabled animator leaves the pose alone";
}

// Loads one broken controller per row and expects null plus a single logged line that names the
// file, the place in it and what was expected there.
TEST(AnimFiles, BadControllerReportsFilePathAndExpectation) {
    struct Case {
        const char* file;
        const char* where;
        const char* expected;
    };
    // Places are slash-separated paths with indices from 0, so "scale/1/time" is the time of the
    // second scale key. The syntax case has no place to name, so its path is empty.
    const Case cases[] = {
        {"Bad/Syntax", "", "not valid JSON"},
        {"Bad/UnknownState", "/layers/0/transitions/0/to", "expected a state of layer \"Base\""},
        {"Bad/UnknownParameter", "/layers/0/transitions/0/conditions/0/param",
         "expected a parameter of this controller (\"running\" is not one)"},
        {"Bad/BoolCompared", "/layers/0/transitions/0/conditions/0/equals", "expected one of param, is"},
        {"Bad/KeyPastEnd", "/layers/0/states/0/clip/tracks/0/scale/1/time",
         "expected a time between 0 and the state's length 1"},
        {"Bad/NoLength", "/layers/0/states/0/length", "expected a length in seconds"},
        {"Bad/HugeLength", "/layers/0/states/0/length",
         "expected a length in seconds, above 0 and at most 3600"},
        {"Bad/HugeSpeed", "/layers/0/states/0/speed", "expected a speed from -1000 to 1000"},
        {"Bad/WaitsForNothing", "/layers/0/transitions/0", "expected conditions or \"onExit\": true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AnimWorld w;
        // Made after the world, so lines logged while the engine starts don't count towards the
        // one expected below.
        LogLines log;
        EXPECT_EQ(w.Controller(c.file), nullptr);
        // Guards the read of lines[0]. A failure here leaves the whole test, so the rows after it
        // don't run.
        ASSERT_EQ(log.lines.size(), 1u);
        const std::string& line = log.lines[0];
        EXPECT_NE(line.find(std::string(c.file) + ".anim"), std::string::npos) << line;
        // The added ": " pins the end of the path: "/layers/0/transitions/0" doesn't match a
        // report about "/layers/0/transitions/0/to".
        EXPECT_NE(line.find(std::string(c.where) + ": "), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    }
}
