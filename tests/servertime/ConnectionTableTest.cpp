// The server's connection limits in simulated time: who makes room for a newcomer, and who is cut at
// a deadline.
#include "app/serverbase/ConnectionTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using serverbase::ConnectionTable;
using serverbase::Limits;
using namespace std::chrono_literals;
using Ids = std::vector<ConnectionTable::Id>;

const ConnectionTable::Clock::time_point t0{};

Limits Small() {
    Limits limits;
    limits.maxConnections = 6;
    limits.maxConnectionsPerAddress = 3;
    limits.headerDeadline = 1000ms;
    limits.bodyDeadline = 3000ms;
    return limits;
}

TEST(ConnectionTable, AtAnAddressLimitTheLongestWaitingOfThatAddressMakesRoom) {
    ConnectionTable table(Small());
    ASSERT_TRUE(table.Open(1, "10.0.0.1", t0).admitted);
    ASSERT_TRUE(table.Open(2, "10.0.0.1", t0 + 10ms).admitted);
    ASSERT_TRUE(table.Open(3, "10.0.0.1", t0 + 20ms).admitted);
    ASSERT_TRUE(table.Open(9, "10.0.0.2", t0 + 1ms).admitted);
    // 1 is being answered, so the longest waiting is 2 (9 is older but from elsewhere).
    table.HeadersDone(1, t0 + 30ms);
    table.BodyDone(1);

    auto admission = table.Open(4, "10.0.0.1", t0 + 40ms);
    EXPECT_TRUE(admission.admitted);
    EXPECT_EQ(admission.evicted, Ids{2});
    EXPECT_EQ(table.CountFrom("10.0.0.1"), 3);
    EXPECT_EQ(table.CountFrom("10.0.0.2"), 1);

    // A connection waiting for its body is still waiting: 3 goes next, then 4.
    table.HeadersDone(3, t0 + 50ms);
    EXPECT_EQ(table.Open(5, "10.0.0.1", t0 + 60ms).evicted, Ids{3});
    EXPECT_EQ(table.Open(6, "10.0.0.1", t0 + 70ms).evicted, Ids{4});
    // An evicted one closing later changes nothing.
    table.Close(3);
    EXPECT_EQ(table.CountFrom("10.0.0.1"), 3);
}

TEST(ConnectionTable, RefusesANewcomerWhenEveryoneThereIsBeingAnswered) {
    ConnectionTable table(Small());
    for (ConnectionTable::Id id = 1; id <= 3; ++id) {
        ASSERT_TRUE(table.Open(id, "10.0.0.1", t0).admitted);
        table.HeadersDone(id, t0);
        table.BodyDone(id);
    }
    auto admission = table.Open(4, "10.0.0.1", t0 + 1ms);
    EXPECT_FALSE(admission.admitted);
    EXPECT_TRUE(admission.evicted.empty());
    EXPECT_EQ(table.CountFrom("10.0.0.1"), 3);
    // Once one is answered and kept open, it is the one that goes.
    table.Answered(2, t0 + 2ms);
    auto later = table.Open(5, "10.0.0.1", t0 + 3ms);
    EXPECT_TRUE(later.admitted);
    EXPECT_EQ(later.evicted, Ids{2});
}

TEST(ConnectionTable, AtTheOverallLimitTheLongestWaitingAnywhereMakesRoom) {
    ConnectionTable table(Small());
    const char* addresses[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
    ConnectionTable::Id id = 0;
    for (int round = 0; round < 2; ++round)
        for (const char* address : addresses)
            ASSERT_TRUE(table.Open(++id, address, t0 + std::chrono::milliseconds(id)).admitted);
    ASSERT_EQ(table.Count(), 6);
    auto admission = table.Open(7, "10.0.0.4", t0 + 100ms);
    EXPECT_TRUE(admission.admitted);
    EXPECT_EQ(admission.evicted, Ids{1});
    EXPECT_EQ(table.Count(), 6);
    EXPECT_EQ(table.CountFrom("10.0.0.1"), 1);
}

TEST(ConnectionTable, DeadlinesFollowThePhaseOfTheRequest) {
    ConnectionTable table(Small());
    table.Open(1, "a", t0);          // headers due by 1000 ms
    table.Open(2, "a", t0 + 100ms);  // headers in at 500, body due by 3500
    table.HeadersDone(2, t0 + 500ms);
    table.Open(3, "b", t0 + 200ms);  // being answered: never due
    table.HeadersDone(3, t0 + 200ms);
    table.BodyDone(3);
    table.Open(4, "b", t0 + 300ms);  // answered at 900 and kept open: next headers due by 1900
    table.HeadersDone(4, t0 + 400ms);
    table.BodyDone(4);
    table.Answered(4, t0 + 900ms);

    EXPECT_EQ(table.NextDeadline(), t0 + 1000ms);
    EXPECT_TRUE(table.TakeOverdue(t0 + 999ms).empty());
    EXPECT_EQ(table.TakeOverdue(t0 + 1000ms), Ids{1});
    EXPECT_EQ(table.NextDeadline(), t0 + 1900ms);
    EXPECT_EQ(table.TakeOverdue(t0 + 3000ms), Ids{4});
    EXPECT_EQ(table.TakeOverdue(t0 + 3500ms), Ids{2});
    EXPECT_FALSE(table.NextDeadline().has_value());
    EXPECT_TRUE(table.TakeOverdue(t0 + 1h).empty());
    EXPECT_EQ(table.Count(), 1);
    table.Close(3);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.CountFrom("b"), 0);
}

}  // namespace
