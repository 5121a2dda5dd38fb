// Creation, enable, first-frame and frame steps as the frame order promises, and weak handles.
#include <gtest/gtest.h>

#include "platform/core/EngineSystem.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;
using namespace testing_support;

TEST(Lifecycle, InactiveObjectIsCreatedAtItsFirstActivation) {
    TestEngine t;
    SceneObject* o = Objects::Create("Sleeper");
    o->SetActive(false);
    o->AddBehaviour<Recorder>();
    t.Frames(3);
    EXPECT_TRUE(Journal().empty()) << "an inactive object gets no steps at all, not even creation";

    o->SetActive(true);
    ASSERT_GE(Journal().size(), 2u);
    EXPECT_EQ(Journal()[0], "Sleeper create");
    EXPECT_EQ(Journal()[1], "Sleeper enable");
    t.Frames(1);
    EXPECT_LT(IndexOf("Sleeper first"), IndexOf("Sleeper frame"));

    Journal().clear();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Sleeper disable", "Sleeper enable"}))
        << "creation and the first frame run once only";
}

TEST(Lifecycle, ChildOfInactiveParentWaitsForTheParent) {
    TestEngine t;
    SceneObject* parent = Objects::Create("Parent");
    parent->SetActive(false);
    SceneObject* child = Objects::Create("Child", parent);
    child->AddBehaviour<Recorder>();
    EXPECT_FALSE(child->ActiveInHierarchy());
    t.Frames(1);
    EXPECT_TRUE(Journal().empty());
    parent->SetActive(true);
    EXPECT_TRUE(Contains("Child create"));
}

TEST(Lifecycle, FrameOrderWithinOneFrame) {
    TestEngine t;
    SceneObject* o = Objects::Create("A");
    o->AddBehaviour<Recorder>();
    Journal().clear();
    t.Frames(2);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"A first", "A focus", "A frame", "A late", "A frame", "A late"}))
        << "the first-frame step comes before the first frame step; focus is gained at start";
}

TEST(Lifecycle, DisabledBehaviourStartsWhenEnabled) {
    TestEngine t;
    SceneObject* o = Objects::Create("A");
    auto* r = o->AddBehaviour<Recorder>();
    r->SetEnabled(false);
    t.Frames(2);
    EXPECT_FALSE(Contains("A first"));
    EXPECT_FALSE(Contains("A frame"));
    r->SetEnabled(true);
    t.Frames(1);
    EXPECT_LT(IndexOf("A first"), IndexOf("A frame"));
}

TEST(Lifecycle, HandleReadsGoneRightAfterDestructionInTheSameFrame) {
    TestEngine t;
    SceneObject* o = Objects::Create("Doomed");
    SceneObject* child = Objects::Create("Kid", o);
    auto* r = child->AddBehaviour<Recorder>();
    ObjectRef ref(o), childRef(child);
    Ref<Recorder> beh(r);
    t.Frames(1);
    Journal().clear();

    Objects::Destroy(o);
    EXPECT_FALSE(ref) << "gone at once, before the frame ends";
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(beh);
    EXPECT_EQ(Objects::FindIncludingInactive("Doomed"), nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Kid disable", "Kid destroy"}));
    t.Frames(1);
    EXPECT_FALSE(Contains("Kid frame")) << "a destroyed object gets no further steps";
}

// Destroys its victim from inside the engine's contact phase, as a physics callback would.
struct ContactPhase : EngineSystem {
    ObjectRef victim;
    bool sawGone = false;
    void DeliverContacts() override {
        if (!victim) return;
        Objects::Destroy(victim.Get());
        sawGone = !victim;
    }
};

TEST(Lifecycle, HandleReadsGoneDuringAContactCallback) {
    TestEngine t;
    ContactPhase phase;
    t.engine.AddSystem(&phase);
    phase.victim = Objects::Create("Obstacle");
    t.Frames(2);
    EXPECT_TRUE(phase.sawGone);
    t.engine.RemoveSystem(&phase);
}

class SelfDestroyer : public Behaviour {
  public:
    ObjectRef other;
    void OnFrame() override {
        Objects::Destroy(other.Get());
        Objects::Destroy(&Object());
    }
};

TEST(Lifecycle, BehaviourDestroyingOthersMidLoopSkipsThem) {
    TestEngine t;
    SceneObject* a = Objects::Create("A");
    SceneObject* b = Objects::Create("B");
    a->AddBehaviour<SelfDestroyer>()->other = b;
    b->AddBehaviour<Recorder>();
    t.Frames(1);
    EXPECT_FALSE(Contains("B frame")) << "B was destroyed before its turn in the same loop";
    t.Frames(2);
    EXPECT_TRUE(t.engine.AllObjects().empty()) << "memory is freed at the end of the frame";
}

TEST(Lifecycle, DelayedDestructionWaitsForItsTime) {
    TestEngine t;
    SceneObject* o = Objects::Create("Later");
    ObjectRef ref(o);
    Objects::Destroy(o, 0.5f);
    t.Frames(29);
    EXPECT_TRUE(ref);
    t.Frames(2);
    EXPECT_FALSE(ref);
}

class Boom : public Behaviour {
  public:
    void OnFrame() override { throw std::runtime_error("kaboom"); }
};

TEST(Lifecycle, ExceptionInAStepIsLoggedAndTheFrameGoesOn) {
    TestEngine t;
    std::vector<std::pair<std::string, LogType>> logged;
    int id = Log::AddListener(
        [&](const std::string& m, const std::string&, LogType type) { logged.emplace_back(m, type); });
    Objects::Create("Bad")->AddBehaviour<Boom>();
    auto* after = Objects::Create("Good")->AddBehaviour<Ticker>();
    t.Frames(2);
    Log::RemoveListener(id);
    EXPECT_EQ(after->frames, 2);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged[0].second, LogType::Exception);
    EXPECT_NE(logged[0].first.find("kaboom"), std::string::npos);
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    TestEngine t;
    SceneObject* hidden = Objects::Create("Hidden");
    hidden->SetActive(false);
    SceneObject* o = Objects::Create("Mover");
    o->AddBehaviour<Recorder>();
    Journal().clear();
    o->SetParent(hidden);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Mover disable"}));
    o->SetParent(nullptr);
    EXPECT_EQ(Journal().back(), "Mover enable");
}

TEST(Transform, WorldAndLocalAgreeThroughAParent) {
    TestEngine t;
    SceneObject* p = Objects::Create("P");
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    SceneObject* c = Objects::Create("C", p);
    c->SetLocalPosition({0, 0, 1});
    glm::vec3 w = c->Position();
    EXPECT_NEAR(w.x, 12, 1e-4);  // turned 90 degrees about y: forward becomes +x
    EXPECT_NEAR(w.z, 0, 1e-4);
    c->SetParent(nullptr);
    EXPECT_NEAR(c->Position().x, 12, 1e-4) << "re-parenting keeps the world position";
    EXPECT_NEAR(c->LossyScale().x, 2, 1e-4);

    SceneObject* looker = Objects::Create("L");
    looker->LookAt({0, 0, -5});
    EXPECT_NEAR(looker->Forward().z, -1, 1e-4);
    looker->Rotate({0, 1, 0}, 180);
    EXPECT_NEAR(looker->Forward().z, 1, 1e-4);
    EXPECT_NEAR(looker->EulerAngles().y, 0, 1e-3);
}

TEST(Lifecycle, FocusIsAnnouncedOnceAtStartAndThenOnEveryChange) {
    TestEngine t;
    Objects::Create("A")->AddBehaviour<Recorder>();
    t.engine.SetFocus(true);  // a window system reporting its first focus before the first frame
    t.Frames(1);
    t.engine.SetFocus(true);  // and again after it
    t.engine.SetFocus(false);
    t.engine.SetFocus(false);
    t.engine.SetFocus(true);
    std::vector<std::string> focus;
    for (auto& line : Journal())
        if (line == "A focus" || line == "A blur") focus.push_back(line);
    EXPECT_EQ(focus, (std::vector<std::string>{"A focus", "A blur", "A focus"}));
}
