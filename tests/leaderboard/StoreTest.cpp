// The store's behaviour, the same on SQLite and on PostgreSQL: the board's order, a player's
// standing, and the leases that give every run to one verifier at a time. Time is simulated.
#include "tests/leaderboard/LeaderboardTestSupport.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace {

using namespace leaderboard;
using leaderboard_test::FreshStore;
using leaderboard_test::TempDir;

constexpr int64_t kLease = 60'000;

class StoreTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        where = FreshStore(GetParam(), dir);
        LEADERBOARD_NEED(where);
        store = where.Open();
    }

    int64_t Add(const std::string& name, int64_t score, int64_t at = 1000, const std::string& road = "City",
                const std::string& address = "10.0.0.1") {
        return store->Submit({road, name, score, "run of " + name, address, at});
    }
    // Claims the oldest pending run and gives it this verdict.
    int64_t Decide(bool accepted, int64_t now = 5000) {
        auto run = store->Claim("judge", now, kLease);
        EXPECT_TRUE(run);
        if (!run) return 0;
        EXPECT_TRUE(store->Judge(run->id, "judge", now + 1, accepted, accepted ? "" : "no"));
        return run->id;
    }

    TempDir dir;
    leaderboard_test::Where where;
    std::unique_ptr<Store> store;
};

TEST_P(StoreTest, KeepsWhatIsSubmittedAsItWasSent) {
    const std::string hostile = "Bob'); DROP TABLE runs;--";
    const int64_t id = store->Submit({"Hutor", hostile, 42, "the run's text\nline 2\n", "10.1.2.3", 777});
    auto record = store->Get(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, hostile);
    EXPECT_EQ(record->road, "Hutor");
    EXPECT_EQ(record->score, 42);
    EXPECT_EQ(record->status, "pending");
    EXPECT_EQ(record->submittedAt, 777);
    EXPECT_EQ(record->attempts, 0);
    auto claimed = store->Claim("v", 1000, kLease);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->run, "the run's text\nline 2\n");
    EXPECT_FALSE(store->Get(id + 1000));
    EXPECT_EQ(store->PendingFrom("10.1.2.3", 10), 1);
    EXPECT_EQ(store->PendingFrom("10.1.2.4", 10), 0);
    for (int i = 0; i < 5; ++i)
        store->Submit({"City", "Ann", i, "run", "10.1.2.3", 800});
    EXPECT_EQ(store->PendingFrom("10.1.2.3", 4), 4) << "counted up to the cap";
}

TEST_P(StoreTest, TheBoardShowsEachNamesBestAcceptedRunEarliestFirstOnATie) {
    Add("Ann", 100);
    Decide(true);
    Add("Ann", 300, 2000);
    Decide(true);
    Add("Bob", 300, 3000);
    Decide(true);
    Add("Cat", 200, 4000);
    Decide(true);
    Add("Dan", 900, 4100);
    Decide(false);
    Add("Fay", 999, 4200, "Village");
    Decide(true);
    Add("Eve", 800, 4300);  // still pending

    auto top = store->Top("City", INT64_MIN, 10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "Ann");
    EXPECT_EQ(top[0].score, 300);
    EXPECT_EQ(top[1].name, "Bob");
    EXPECT_EQ(top[2].name, "Cat");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(top[size_t(i)].rank, i + 1);
    EXPECT_EQ(store->Top("City", INT64_MIN, 2).size(), 2u);

    // A period holds only what was submitted in it: Ann's 300 came at 2000, Bob's at 3000.
    auto later = store->Top("City", 2500, 10);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].name, "Bob");
    EXPECT_EQ(later[1].name, "Cat");

    auto bob = store->Player("City", "Bob");
    EXPECT_EQ(bob.best, 300);
    EXPECT_EQ(bob.rank, 2);
    auto eve = store->Player("City", "Eve");
    EXPECT_FALSE(eve.best);
    EXPECT_FALSE(eve.rank);
    EXPECT_EQ(eve.pending, 1);
    EXPECT_FALSE(store->Player("City", "Fay").best);
    EXPECT_EQ(store->Player("Village", "Fay").rank, 1);
}

TEST_P(StoreTest, ALeaseGivesARunToOneVerifierUntilItRunsOut) {
    const int64_t first = Add("Ann", 10), second = Add("Bob", 20);
    auto a = store->Claim("a", 0, kLease);
    auto b = store->Claim("b", 0, kLease);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->id, first);  // oldest first
    EXPECT_EQ(b->id, second);
    EXPECT_FALSE(store->Claim("c", kLease - 1, kLease)) << "both runs are leased";
    EXPECT_EQ(store->Pending(), 2);

    // b judges in time; a dies and its lease runs out, so c takes its run.
    EXPECT_TRUE(store->Judge(second, "b", 1000, true, ""));
    auto c = store->Claim("c", kLease, kLease);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, first);
    EXPECT_EQ(store->Get(first)->attempts, 2);
    EXPECT_FALSE(store->Judge(first, "a", kLease + 5, true, "")) << "a's lease is gone";
    EXPECT_TRUE(store->Judge(first, "c", kLease + 6, false, "The run did not end in a game over."));
    EXPECT_FALSE(store->Judge(first, "c", kLease + 7, true, "")) << "judged once";
    auto record = store->Get(first);
    EXPECT_EQ(record->status, "refused");
    EXPECT_EQ(record->reason, "The run did not end in a game over.");
    EXPECT_EQ(store->Pending(), 0);
    EXPECT_FALSE(store->Claim("d", 10 * kLease, kLease));
}

TEST_P(StoreTest, AVerdictAfterTheLeaseRanOutIsNotWrittenEvenWhenNobodyElseClaimedTheRun) {
    const int64_t id = Add("Ann", 10);
    ASSERT_TRUE(store->Claim("a", 0, kLease));
    EXPECT_FALSE(store->Judge(id, "a", kLease, true, ""));
    EXPECT_EQ(store->Get(id)->status, "pending");
    EXPECT_TRUE(store->Claim("a", kLease, kLease)) << "the run waits to be claimed again";
}

// Verifiers on their own connections race for the same queue: every run goes to exactly one.
TEST_P(StoreTest, VerifiersClaimingAtOnceNeverShareARun) {
    constexpr int kRuns = 60, kVerifiers = 4;
    for (int i = 0; i < kRuns; ++i)
        Add("P" + std::to_string(i), i);
    std::vector<std::vector<int64_t>> taken(kVerifiers);
    std::vector<std::thread> verifiers;
    for (int v = 0; v < kVerifiers; ++v)
        verifiers.emplace_back([&, v] {
            auto own = where.Open();
            const std::string id = "v" + std::to_string(v);
            while (auto run = own->Claim(id, 0, kLease)) {
                taken[size_t(v)].push_back(run->id);
                own->Judge(run->id, id, 1, true, "");
            }
        });
    for (auto& t : verifiers)
        t.join();
    std::multiset<int64_t> all;
    for (auto& ids : taken)
        all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), size_t(kRuns));
    EXPECT_EQ(std::set<int64_t>(all.begin(), all.end()).size(), size_t(kRuns)) << "a run was claimed twice";
    EXPECT_EQ(store->Pending(), 0);
}

// The database restarted, or dropped the server's connection: the next statement opens a new one.
TEST_P(StoreTest, ADroppedConnectionIsOpenedAgain) {
    if (where.kind != "postgresql") GTEST_SKIP() << "a SQLite file has no connection to lose";
    const std::string name = "reconnect_" + std::to_string(::getpid());
    auto own = leaderboard::OpenStore(where.db + "&application_name=" + name, "");
    const int64_t id = own->Submit({"City", "Ann", 1, "run", "a", 1});
    PGconn* admin = PQconnectdb(where.db.c_str());
    PGresult* killed = PQexec(
        admin,
        ("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" + name + "'")
            .c_str());
    EXPECT_EQ(PQresultStatus(killed), PGRES_TUPLES_OK) << PQerrorMessage(admin);
    EXPECT_EQ(PQntuples(killed), 1);
    PQclear(killed);
    PQfinish(admin);
    auto record = own->Get(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Ann");
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::Values("sqlite", "postgresql"),
                         leaderboard_test::KindName);

TEST(StoreOpen, AConnectionThatFailsIsReportedWithoutItsPassword) {
    for (const char* db : {"postgresql://board:s3cret-pw@127.0.0.1:1/board",
                           "postgresql://127.0.0.1:1/board?user=board&password=s3cret-pw"}) {
        try {
            leaderboard::OpenStore(db, "");
            ADD_FAILURE() << "opened " << db;
        } catch (const leaderboard::StoreError& e) {
            EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("127.0.0.1"), std::string::npos) << e.what();
        }
    }
    const std::pair<const char*, const char*> masked[] = {
        {"host=db password='a b' user=x", "host=db password=*** user=x"},
        {"postgresql://u:p@ss@db:5432/x", "postgresql://u:***@db:5432/x"},
        {"postgresql://u@db/x?password=pw&sslmode=require",
         "postgresql://u@db/x?password=***&sslmode=require"},
        {"postgresql://db/x", "postgresql://db/x"},
    };
    for (auto [given, logged] : masked)
        EXPECT_EQ(leaderboard::WithoutPassword(given), logged);
    EXPECT_THROW(leaderboard::OpenStore("mysql://x", "/nowhere"), leaderboard::StoreError);
}

}  // namespace
