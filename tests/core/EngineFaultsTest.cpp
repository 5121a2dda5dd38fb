// Engine rules that are easy to break without noticing: a routine whose awaited child destroys the
// owner, a template copy's behaviour settings landing on the first behaviour of their type, and
// class-wide state restored newest first, so an end-of-engine hook still sees what the run left.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/core/ClassStatics.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;
using namespace testing_support;

namespace {

class Owner : public Behaviour {
  public:
    Routine DestroyOwnerAtOnce() {
        Objects::Destroy(&Object());
        Note("child after the destroy");
        co_return;
    }
    Routine DestroyOwnerAtOnceThenWait() {
        Objects::Destroy(&Object());
        co_await WaitNextFrame();
        Note("child after its wait");
    }
    Routine Parent(bool childWaits) {
        Note("parent before");
        if (childWaits)
            co_await DestroyOwnerAtOnceThenWait();
        else
            co_await DestroyOwnerAtOnce();
        Note("parent after");
    }
    Routine StartedLater(bool childWaits) {
        co_await WaitNextFrame();
        co_await Parent(childWaits);
    }
};

struct ChildCase {
    const char* name;
    bool childWaits;
    bool startedInAFrame;  // by another routine's resume, not straight from the test
};

void PrintTo(const ChildCase& c, std::ostream* os) {
    *os << c.name;
}

class ChildDestroysOwner : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildDestroysOwner, TheParentNeverGoesOnPastItsAwait) {
    const ChildCase& c = GetParam();
    CoreEngine t;
    auto* owner = Objects::Create("O")->AddBehaviour<Owner>();
    ObjectRef object(&owner->Object());
    RoutineHandle h = owner->StartRoutine(c.startedInAFrame ? owner->StartedLater(c.childWaits)
                                                            : owner->Parent(c.childWaits));
    t.Frames(3);
    std::vector<std::string> expected{"parent before"};
    if (!c.childWaits) expected.push_back("child after the destroy");
    EXPECT_EQ(Journal(), expected) << "no code of the owner's routines after their pending wait";
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(object);
    EXPECT_EQ(t.engine.Routines().Running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Routines, ChildDestroysOwner,
                         ::testing::Values(ChildCase{"EndsAtOnce", false, false},
                                           ChildCase{"EndsAtOnceInAFrame", false, true},
                                           ChildCase{"WaitsAfterDestroying", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFile, ACopysBehaviourEntryChangesTheFirstOfItsTypeOnly) {
    CoreEngine t;
    for (const char* path : {"Twins/Copy", "Twins/Outer"}) {
        SCOPED_TRACE(path);
        SceneObject* root = Resources::Get().LoadTemplate(path);
        ASSERT_NE(root, nullptr);
        SceneObject* copy = root->FindChild("Inner") ? root->FindChild("Inner") : root;
        auto recorders = copy->GetBehaviours<Recorder>();
        ASSERT_EQ(recorders.size(), 2u) << "an override adds nothing when the type is there";
        EXPECT_EQ(recorders[0]->label, "first");
        EXPECT_EQ(recorders[0]->count, 4);
        EXPECT_EQ(recorders[1]->label, "second");
        EXPECT_EQ(recorders[1]->count, 0) << "the second of the type is the template's";
        EXPECT_EQ(recorders[1]->speed, 0);
        if (copy != root) {
            EXPECT_EQ(recorders[0]->speed, 1.5f) << "the outer override on the same first";
        }
    }
    auto twins = Resources::Get().LoadTemplate("Twins/Twins")->GetBehaviours<Recorder>();
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_EQ(twins[0]->count, 0) << "the template itself is untouched";
}

int runCount = 3;
void* runHandle = nullptr;
int seenAtEnd = -1;
void* handleAtEnd = nullptr;
int hookKey;

TEST(ClassStatics, AHookRegisteredLaterSeesTheEarlierStateAsTheRunLeftIt) {
    ClassStatics::Keep(&runCount);
    ClassStatics::Keep(&runHandle);
    // Like a cache that must release what the run left in a field registered before it.
    ClassStatics::OnEngineEnd(&hookKey, [] {
        seenAtEnd = runCount;
        handleAtEnd = runHandle;
    });
    int resource = 0;
    {
        CoreEngine t;
        runCount = 11;
        runHandle = &resource;
    }
    EXPECT_EQ(seenAtEnd, 11);
    EXPECT_EQ(handleAtEnd, &resource);
    EXPECT_EQ(runCount, 3) << "restored after the hook";
    EXPECT_EQ(runHandle, nullptr);
}

}  // namespace
