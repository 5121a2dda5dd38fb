/*
 * Puts values into a store and reads them back, with the same tests run on a store in memory and
 * on one with a file. Reopen stands between writing and reading: it closes and opens the file, so
 * later reads depend on what was saved, and does nothing to a store in memory. The tests after
 * that look at the file itself: when a flush writes to it, how its folders come about, and what
 * happens to changes while writing fails.
 */
#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tests/store/StoreTestSupport.h"

namespace platform {
namespace {

using testing::LoggedErrors;
using testing::ReadBytes;
using testing::TempDir;

// The same behaviour is asked of a store in memory and of one with a file, which must also keep it
// through closing and opening again.
class StoreValues : public ::testing::TestWithParam<bool> {
  protected:
    // store_ is still null here, so Reopen makes the first store for both kinds.
    StoreValues() { Reopen(); }

    bool WithFile() const { return GetParam(); }
    Store& S() { return *store_; }

    // Closes and opens the file again; a store in memory just carries on.
    void Reopen() {
        if (store_ && !WithFile()) return;
        // The old store must let go of the file first. In a plain assignment the new one would be
        // built while the old one still had it open, and would end up without a file.
        store_.reset();
        store_ = WithFile() ? std::make_unique<Store>(dir_ / "stored-values.db") : std::make_unique<Store>();
        ASSERT_EQ(store_->HasFile(), WithFile());
    }

    // Declared before store_ so that it is destroyed after it: the store closes its file before
    // the folder's object goes.
    TempDir dir_;
    std::unique_ptr<Store> store_;
};

INSTANTIATE_TEST_SUITE_P(Store, StoreValues, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(StoreValues, AbsentKeysReadAsZeroAndEmpty) {
    S().SetInt("present", 1);
    Reopen();
    EXPECT_EQ(S().GetInt("absent"), 0);
    EXPECT_EQ(S().GetFloat("absent"), 0.0f);
    EXPECT_EQ(S().GetString("absent"), "");
    EXPECT_FALSE(S().HasKey("absent"));
    EXPECT_TRUE(S().HasKey("present"));
}

TEST_P(StoreValues, ValuesComeBackExactly) {
    using Value = std::variant<std::int32_t, float, std::string>;
    // The values sit at the edges of their types, and the last two keys are an empty one and one
    // with SQL in it, which must be kept as plain text. "inner nul" passes its length, since a
    // string built from the bare literal would stop at the zero byte.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"zero", 0},
        {"negative", -1},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"float", 1.5f},
        {"float tiny", std::numeric_limits<float>::denorm_min()},
        {"float max", -FLT_MAX},
        {"float infinite", std::numeric_limits<float>::infinity()},
        {"float third", 1.0f / 3.0f},
        {"empty string", std::string()},
        {"cyrillic", std::string("Привет, мир")},
        {"inner nul", std::string("a\0b", 3)},
        {"long", std::string(20000, 'x')},
        {"", 7},
        {"key with 'quotes'; DROP TABLE stored_values; --", 8},
    };
    for (auto& [key, value] : cases) {
        // get_if gives null for the kinds the variant does not hold, so exactly one of the three
        // setters runs for a case.
        if (auto* i = std::get_if<std::int32_t>(&value)) S().SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) S().SetFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) S().SetString(key, *s);
    }
    Reopen();
    for (auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(S().HasKey(key));
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            EXPECT_EQ(S().GetInt(key), *i);
        }
        if (auto* f = std::get_if<float>(&value)) {
            EXPECT_EQ(S().GetFloat(key), *f);
        }
        if (auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(S().GetString(key), *s);
        }
    }
}

// NaN has its own test because it is not equal to itself, so EXPECT_EQ would fail. SQLite stores a
// bound NaN as NULL, so the key must count as present even with no number in its row.
TEST_P(StoreValues, NanComesBackAsNan) {
    S().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Reopen();
    EXPECT_TRUE(S().HasKey("nan"));
    EXPECT_TRUE(std::isnan(S().GetFloat("nan")));
}

// Case and trailing spaces are part of a key, so these are three separate entries.
TEST_P(StoreValues, KeysAreExact) {
    S().SetInt("money", 1);
    S().SetInt("Money", 2);
    S().SetInt("money ", 3);
    Reopen();
    EXPECT_EQ(S().GetInt("money"), 1);
    EXPECT_EQ(S().GetInt("Money"), 2);
    EXPECT_EQ(S().GetInt("money "), 3);
    EXPECT_FALSE(S().HasKey("MONEY"));
}

TEST_P(StoreValues, AKeyHoldsOneKindAndOtherKindsReadAsAbsent) {
    S().SetInt("k", 5);
    // Writing another kind replaces the whole entry, so the int 5 is gone rather than converted to
    // or from 2.5.
    S().SetFloat("k", 2.5f);
    EXPECT_EQ(S().GetInt("k"), 0);
    EXPECT_EQ(S().GetFloat("k"), 2.5f);
    S().SetString("k", "text");
    S().SetInt("j", 9);
    S().SetString("j", "");
    Reopen();
    EXPECT_EQ(S().GetInt("k"), 0);
    EXPECT_EQ(S().GetFloat("k"), 0.0f);
    EXPECT_EQ(S().GetString("k"), "text");
    // An empty string is still a value: the key exists and the int is gone.
    EXPECT_TRUE(S().HasKey("j"));
    EXPECT_EQ(S().GetInt("j"), 0);
    S().SetInt("k", 0);
    Reopen();
    EXPECT_EQ(S().GetString("k"), "");
    // A stored 0 reads the same as an absent int, so HasKey is what tells the two apart.
    EXPECT_TRUE(S().HasKey("k"));
}

TEST_P(StoreValues, DeleteKeyRemovesOnlyThatKey) {
    S().SetInt("a", 1);
    S().SetFloat("b", 2.0f);
    S().SetString("c", "3");
    Reopen();
    S().DeleteKey("b");
    S().DeleteKey("never there");
    EXPECT_FALSE(S().HasKey("b")) << "absent at once, before anything reaches the file";
    EXPECT_EQ(S().GetFloat("b"), 0.0f);
    Reopen();
    EXPECT_FALSE(S().HasKey("b"));
    EXPECT_EQ(S().GetFloat("b"), 0.0f);
    EXPECT_EQ(S().GetInt("a"), 1);
    EXPECT_EQ(S().GetString("c"), "3");

    // Deleted and written again before anything reached the file: the last write wins.
    S().DeleteKey("a");
    S().SetInt("a", 4);
    // Written and deleted between two openings, so the file must not end up with it.
    S().SetInt("d", 5);
    S().DeleteKey("d");
    Reopen();
    EXPECT_EQ(S().GetInt("a"), 4);
    EXPECT_FALSE(S().HasKey("d"));
}

TEST_P(StoreValues, DeleteAllRemovesEverythingWrittenBefore) {
    for (int i = 0; i < 50; ++i)
        S().SetInt("key" + std::to_string(i), i);
    // Puts the 50 keys into the file. The new value of key1 is then still fresh when DeleteAll
    // comes, which has to clear both what was saved and what was just changed, but not the key set
    // after it.
    Reopen();
    S().SetInt("key1", 100);
    S().DeleteAll();
    EXPECT_FALSE(S().HasKey("key1"));
    S().SetInt("after", 1);
    Reopen();
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(S().HasKey("key" + std::to_string(i))) << i;
    EXPECT_EQ(S().GetInt("after"), 1);
}

// The file as a whole: the database and its journal.
std::string FileBytes(const std::filesystem::path& path) {
    // In WAL mode a write may change the journal and leave the database file as it was, so both
    // are compared.
    return ReadBytes(path) + "|" + ReadBytes(std::filesystem::path(path) += "-wal");
}

TEST(StoreWithFile, AFlushWithNothingChangedWritesNothing) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    Store store(path);
    store.SetInt("money", 10);
    store.SetString("name", "runner");
    store.FlushIfChanged();
    std::string before = FileBytes(path);

    store.FlushIfChanged();
    store.SetInt("money", 10);  // the value it already has
    store.SetString("name", "runner");
    EXPECT_EQ(store.GetInt("money"), 10);
    store.FlushIfChanged();
    store.Save();
    EXPECT_EQ(FileBytes(path), before);

    // A real change must alter the bytes, which proves that the comparison above is able to notice
    // a write.
    store.SetInt("money", 11);
    store.FlushIfChanged();
    EXPECT_NE(FileBytes(path), before);
}

TEST(StoreWithFile, MissingFoldersAreCreated) {
    TempDir dir;
    auto path = dir.Path() / "a" / "b" / "stored-values.db";
    {
        Store store(path);
        ASSERT_TRUE(store.HasFile());
        store.SetInt("x", 1);
    }
    Store store(path);
    EXPECT_EQ(store.GetInt("x"), 1);
}

// Writes to files fail while it lives, as on a full disk.
class NoRoomOnDisk {
  public:
    NoRoomOnDisk() {
        // Going over the size limit raises SIGXFSZ, which would end the program. It is ignored
        // before the limit is set, so that writes fail with an error the store can handle.
        previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit none = previous_;
        // Lowers the soft limit and leaves the hard one, because a process without privileges may
        // raise the soft limit again up to the hard one. The limit holds for the whole process, so
        // other file writes in this scope would fail as well.
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undoes the steps in reverse, so the signal is still ignored while the limit is in force.
    ~NoRoomOnDisk() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousSignal_);
    }

  private:
    rlimit previous_{};
    sighandler_t previousSignal_;
};

TEST(StoreWithFile, AFailedWriteKeepsTheChangesAndTheNextFlushWritesThem) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    auto store = std::make_unique<Store>(path);
    store->SetInt("old", 5);
    store->SetInt("a", 1);
    // "old" has to be in the file already, so that the later DeleteAll has something saved to
    // remove.
    store->FlushIfChanged();

    LoggedErrors errors;
    {
        NoRoomOnDisk full;
        store->DeleteAll();
        store->SetInt("a", 2);
        store->SetString("b", "x");
        // This flush and the Save below both fail, yet together they may log one error.
        store->FlushIfChanged();
        store->Save();
    }
    ASSERT_EQ(errors.Lines().size(), 1u) << "one error for a spell of failures";
    EXPECT_NE(errors.Lines()[0].find(path.string()), std::string::npos) << errors.Lines()[0];
    EXPECT_EQ(store->GetInt("a"), 2);
    EXPECT_FALSE(store->HasKey("old"));

    // There is room again, and this flush must carry the deletion as well as the new values.
    // Writing just "a" and "b" would leave "old" in the file.
    store->FlushIfChanged();
    store.reset();
    Store reopened(path);
    EXPECT_FALSE(reopened.HasKey("old"));
    EXPECT_EQ(reopened.GetInt("a"), 2);
    EXPECT_EQ(reopened.GetString("b"), "x");
    EXPECT_EQ(errors.Lines().size(), 1u);
}

}  // namespace
}  // namespace platform
