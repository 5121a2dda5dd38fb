// Multicast events: order, no subscribers, subscriptions that end with their behaviour, re-entrancy.
#include <gtest/gtest.h>

#include "platform/core/Signal.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;
using namespace testing_support;

namespace {
class Listener : public Behaviour {
  public:
    std::vector<int> got;
    void Handle(int v) { got.push_back(v); }
};
}  // namespace

TEST(Signal, HandlersRunInSubscriptionOrderAndMayUnsubscribeWhileRaised) {
    Signal<int> s;
    s.Raise(1);  // nobody listening: nothing happens
    std::vector<std::string> order;
    SignalConnection second = 0;
    s.Connect([&](int) { order.push_back("first"); });
    second = s.Connect([&](int) {
        order.push_back("second");
        s.Disconnect(second);
        s.Connect([&](int) { order.push_back("late"); });  // joins from the next raise
    });
    s.Connect([&](int) { order.push_back("third"); });
    s.Raise(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    order.clear();
    s.Raise(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "late"}));
}

TEST(Signal, SubscriptionEndsWithItsBehaviourAndByMethod) {
    CoreEngine t;
    Signal<int> s;
    SceneObject* o = Objects::Create("L");
    auto* l = o->AddBehaviour<Listener>();
    auto* other = Objects::Create("M")->AddBehaviour<Listener>();
    s.Connect(l, &Listener::Handle);
    s.Connect(other, &Listener::Handle);
    s.Raise(7);
    EXPECT_EQ(l->got, std::vector<int>{7});
    s.Disconnect(other, &Listener::Handle);
    Objects::Destroy(o);
    s.Raise(8);  // must not touch the destroyed listener
    EXPECT_EQ(other->got, std::vector<int>{7});
    EXPECT_EQ(s.HandlerCount(), 0u);
}

TEST(Signal, DisconnectAllDropsEverySubscription) {
    Signal<int> s;
    int calls = 0;
    for (int i = 0; i < 5; ++i)
        s.Connect([&](int) { ++calls; });
    s.DisconnectAll();
    s.Raise(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.HandlerCount(), 0u);
}
