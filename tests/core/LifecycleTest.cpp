// Creation, enable, first-frame and frame steps as the frame order promises, and weak handles.
#include <gtest/gtest.h>

#include "platform/core/EngineSystem.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;
using namespace testing_support;

TEST(Lifecycle, InactiveObjectIsCreatedAtItsFirstActivation) {
    CoreEngine t;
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
    CoreEngine t;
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
    CoreEngine t;
    SceneObject* o = Objects::Create("A");
    o->AddBehaviour<Recorder>();
    Journal().clear();
    t.Frames(2);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"A first", "A focus", "A frame", "A late", "A frame", "A late"}))
        << "the first-frame step comes before the first frame step; focus is gained at start";
}

TEST(Lifecycle, DisabledBehaviourStartsWhenEnabled) {
    CoreEngine t;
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

// Each step runs over the behaviours that have it, in the order they were enabled; one that was
// disabled (or its object deactivated) rejoins at the end, and one whose frame step did nothing once is
// still asked for its late-frame step.
TEST(Lifecycle, StepsFollowEnableOrderThroughDisablingAndDeactivation) {
    CoreEngine t;
    std::vector<SceneObject*> objects;
    for (const char* name : {"A", "B", "C"}) {
        objects.push_back(Objects::Create(name));
        objects.back()->AddBehaviour<Recorder>();
    }
    auto* ticker = objects[0]->AddBehaviour<Ticker>();
    t.Frames(1);
    auto framesOnly = [] {
        std::vector<std::string> out;
        for (const std::string& line : Journal())
            if (line.ends_with(" frame") || line.ends_with(" late")) out.push_back(line);
        return out;
    };
    Journal().clear();
    objects[1]->GetBehaviour<Recorder>()->SetEnabled(false);
    t.Frames(1);
    EXPECT_EQ(framesOnly(), (std::vector<std::string>{"A frame", "C frame", "A late", "C late"}));

    Journal().clear();
    objects[1]->GetBehaviour<Recorder>()->SetEnabled(true);
    objects[0]->SetActive(false);
    t.Frames(1);
    EXPECT_EQ(framesOnly(), (std::vector<std::string>{"C frame", "B frame", "C late", "B late"}));

    Journal().clear();
    objects[0]->SetActive(true);
    t.Frames(2);
    EXPECT_EQ(framesOnly(),
              (std::vector<std::string>{"C frame", "B frame", "A frame", "C late", "B late", "A late",
                                        "C frame", "B frame", "A frame", "C late", "B late", "A late"}));
    EXPECT_EQ(ticker->frames, 4) << "the ticker too came back with its object";
}

TEST(Lifecycle, HandleReadsGoneRightAfterDestructionInTheSameFrame) {
    CoreEngine t;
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
        // The phase comes again in later frames; after the first delivery the handle is empty and
        // there is nothing left to destroy.
        if (!victim) return;
        Objects::Destroy(victim.Get());
        // Read inside the callback, straight after Destroy, so waiting until the end of the frame
        // to empty the handle would fail.
        sawGone = !victim;
    }
};

TEST(Lifecycle, HandleReadsGoneDuringAContactCallback) {
    CoreEngine t;
    ContactPhase phase;
    t.engine.AddSystem(&phase);
    phase.victim = Objects::Create("Obstacle");
    t.Frames(2);
    EXPECT_TRUE(phase.sawGone);
    t.engine.RemoveSystem(&phase);
}

// Destroys another object and then its own while its frame step is still running, which works only
// if the memory outlives the step.
class SelfDestroyer : public Behaviour {
  public:
    ObjectRef other;
    void OnFrame() override {
        Objects::Destroy(other.Get());
        Objects::Destroy(&Object());
    }
};

TEST(Lifecycle, BehaviourDestroyingOthersMidLoopSkipsThem) {
    CoreEngine t;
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
    CoreEngine t;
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
    CoreEngine t;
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
    CoreEngine t;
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
    CoreEngine t;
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

namespace {
// The world matrix by the book: every level's translate, rotate and scale multiplied out.
glm::mat4 ByTheBook(const SceneObject& o) {
    // A point is scaled first, then rotated, then moved, and each parent's matrix goes on the
    // left. It uses only local values, so a stale world placement cannot slip into the expected
    // result.
    glm::mat4 local = glm::translate(glm::mat4(1), o.LocalPosition()) * glm::mat4_cast(o.LocalRotation()) *
                      glm::scale(glm::mat4(1), o.LocalScale());
    return o.Parent() ? ByTheBook(*o.Parent()) * local : local;
}
}  // namespace

// World placements are kept between reads: every change above an object shows in its next read.
TEST(Transform, EveryChangeAboveShowsInTheWorldPlacementBelow) {
    struct Change {
        const char* what;
        void (*apply)(SceneObject& root, SceneObject& mid, SceneObject& leaf, SceneObject& other);
        bool leafPlaced;  // the leaf's world position or scale may change
    };
    const Change changes[] = {
        {"root moved",
         [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&) {
             r.Translate({1, 2, 3});
         },
         true},
        {"root turned in world space",
         [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&) {
             r.Rotate({1, 0, 0}, 30, Space::World);
         },
         true},
        {"mid scaled",
         [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
             m.SetLocalScale({1, 3, 2});
         },
         true},
        {"mid's Euler angles",
         [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
             m.SetLocalEulerAngles({0, 45, 10});
         },
         true},
        {"mid moved to another parent",
         [](SceneObject&, SceneObject& m, SceneObject&, SceneObject& o) { m.SetParent(&o, false); }, true},
        {"leaf turned",
         [](SceneObject&, SceneObject&, SceneObject& l, SceneObject&) {
             l.Rotate({0, 0, 1}, 5);
         },
         false},
        {"leaf looks elsewhere",
         [](SceneObject&, SceneObject&, SceneObject& l, SceneObject&) {
             l.LookAt({5, 5, 5});
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        CoreEngine t;
        SceneObject* root = Objects::Create("Root");
        root->SetPosition({10, 0, 0});
        root->SetEulerAngles({0, 90, 0});
        SceneObject* mid = Objects::Create("Mid", root);
        mid->SetLocalPosition({0, 1, 2});
        mid->SetLocalScale({2, 2, 2});
        SceneObject* leaf = Objects::Create("Leaf", mid);
        leaf->SetLocalPosition({1, 0, 0});
        SceneObject* other = Objects::Create("Other");
        other->SetPosition({-5, 0, 0});
        // Read everything once, so what follows reads what was kept.
        (void)leaf->Position();
        (void)leaf->Rotation();
        const uint64_t moved = leaf->TransformStamp(), placed = leaf->PlacementStamp();

        change.apply(*root, *mid, *leaf, *other);
        const glm::mat4 book = ByTheBook(*leaf);
        const glm::vec3 at = leaf->Position();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(at[axis], book[3][axis], 1e-4f) << "position " << axis;
        const glm::vec3 forward = leaf->TransformDirection({0, 0, 1});
        const glm::vec3 bookForward = glm::normalize(glm::vec3(book * glm::vec4(0, 0, 1, 0)));
        EXPECT_NEAR(glm::dot(forward, bookForward), 1, 1e-4f) << "rotation";
        const glm::vec3 point = leaf->TransformPoint({0.5f, -1, 2});
        const glm::vec3 bookPoint = glm::vec3(book * glm::vec4(0.5f, -1, 2, 1));
        EXPECT_NEAR(glm::distance(point, bookPoint), 0, 1e-4f) << "a point of the leaf";
        EXPECT_NEAR(glm::distance(glm::vec3(leaf->LocalToWorld()[3]), at), 0, 1e-4f);
        EXPECT_GT(leaf->TransformStamp(), moved);
        if (change.leafPlaced)
            EXPECT_GT(leaf->PlacementStamp(), placed);
        else
            EXPECT_EQ(leaf->PlacementStamp(), placed) << "its own turn leaves its place alone";
    }
}

TEST(Lifecycle, FocusIsAnnouncedOnceAtStartAndThenOnEveryChange) {
    CoreEngine t;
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

// Freed objects and behaviours are made again from their memory: nothing of the old one may show.
TEST(Lifecycle, AnObjectMadeAfterOthersWereFreedStartsAsNew) {
    CoreEngine t;
    std::vector<ObjectRef> old;
    for (int i = 0; i < 4; ++i) {
        SceneObject* o = Objects::Create("Old" + std::to_string(i) + "-with-a-long-name");
        o->SetTag("Obstacle");
        o->SetLocalPosition({1, 2, 3});
        o->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
        o->SetLocalScale({2, 2, 2});
        o->KeepAcrossScenes();
        Objects::Create("Kid", o)->AddBehaviour<Recorder>()->label = "old";
        o->AddBehaviour<Recorder>()->label = "old";
        (void)o->Position();  // its world placement is cached
        old.emplace_back(o);
        Objects::Destroy(o);
    }
    t.Frames(1);
    ASSERT_TRUE(t.engine.AllObjects().empty());
    Journal().clear();

    SceneObject* parent = Objects::Create("Parent");
    parent->SetLocalPosition({0, 0, 10});
    SceneObject* o = Objects::Create("New", parent);
    for (const ObjectRef& ref : old)
        EXPECT_FALSE(ref) << "a handle to a freed object stays gone";
    EXPECT_EQ(o->Name(), "New");
    EXPECT_EQ(o->Tag(), "Untagged");
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_FALSE(o->IsDestroyed());
    EXPECT_FALSE(o->KeptAcrossScenes());
    EXPECT_EQ(o->Parent(), parent);
    EXPECT_EQ(o->ChildCount(), 0u);
    EXPECT_TRUE(o->Behaviours().empty());
    EXPECT_EQ(o->LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(o->LocalScale(), glm::vec3(1));
    EXPECT_EQ(o->Position(), glm::vec3(0, 0, 10)) << "placed under its new parent, not where the old one was";
    EXPECT_EQ(Objects::Find("New"), o);
    EXPECT_EQ(Objects::Find("Old0-with-a-long-name"), nullptr);

    auto* r = o->AddBehaviour<Recorder>();
    EXPECT_TRUE(r->label.empty()) << "a behaviour made in recycled memory has its own settings";
    EXPECT_TRUE(r->IsActiveAndEnabled());
    SceneObject* copy = Objects::Instantiate(*o);
    ASSERT_EQ(copy->Behaviours().size(), 1u);
    EXPECT_EQ(copy->Name(), "New(Clone)");
    t.Frames(1);
    EXPECT_TRUE(Contains("New first"));
    EXPECT_TRUE(Contains("New(Clone) first"));
    EXPECT_FALSE(Contains("#old")) << "nothing of the old behaviours runs";
    EXPECT_EQ(t.engine.AllObjects().size(), 3u);
}
