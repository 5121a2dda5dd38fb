// The store on a disk that fills up, turns read-only, or holds rows the store cannot read: nothing that
// can be kept is lost, and the store says while it cannot save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/store/Store.h"
#include "tests/store/FaultyDisk.h"
#include "tests/store/StoreTestSupport.h"

namespace platform {
namespace {

using testing::FaultyDisk;
using testing::LoggedErrors;
using testing::TempDir;
namespace fs = std::filesystem;

// A frame of play as far as the store sees it: the coins go up, a float or two change.
void PlayFrame(Store& store, int frame) {
    store.SetInt("money", frame);
    store.SetFloat(std::to_string(frame % 366) + "_timePlay", float(frame) / 60.0f);
    store.FlushIfChanged();
}

// A store that was played on, closed, and holds 92 coins and a best score of 500.
void SavedProgress(const fs::path& path) {
    Store store(path);
    store.SetInt("money", 92);
    store.SetInt("BestScore", 500);
    for (int i = 0; i < 50; ++i)
        store.SetFloat("player" + std::to_string(i % 6) + "body_r" + std::to_string(i), float(i) / 50);
}

TEST(SmallDisk, TheJournalStaysSmallSoEveryFrameIsSaved) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    FaultyDisk disk(dir.Path());
    disk.SetCapacity(1 << 20);
    LoggedErrors errors;
    {
        Store store(path);
        // Long enough for SQLite's default journal to have grown to about 4 MB.
        for (int frame = 1; frame <= 3000; ++frame) {
            PlayFrame(store, frame);
            ASSERT_TRUE(store.CanSave()) << "frame " << frame;
        }
    }
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines()[0];
    EXPECT_EQ(disk.RefusedWrites(), 0);
    EXPECT_LT(disk.MostUsed(), 512u * 1024) << "the store and its journal together";
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 3000);
}

// Bytes left on the disk when it fills, so that the write stops at different places: a journal frame's
// header, inside a page, the commit.
class FullDisk : public ::testing::TestWithParam<std::uintmax_t> {};

INSTANTIATE_TEST_SUITE_P(SmallDisk, FullDisk, ::testing::Values(0, 1, 24, 100, 4096, 4120, 9000, 30000),
                         [](const auto& info) { return "Room" + std::to_string(info.param); });

TEST_P(FullDisk, WritesAreKeptAndRetriedEveryFrameUntilThereIsRoomAgain) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    FaultyDisk disk(dir.Path());
    LoggedErrors errors;
    auto store = std::make_unique<Store>(path);
    for (int frame = 1; frame <= 100; ++frame)
        PlayFrame(*store, frame);
    ASSERT_TRUE(store->CanSave());

    // The store may fold its journal into the file to make room: the room is what is left after that.
    std::error_code ec;
    disk.SetCapacity(disk.Used() - fs::file_size(fs::path(path) += "-wal", ec) + GetParam());
    // More than the room left and the journal's own, in one frame.
    for (int i = 0; i < 1500; ++i)
        store->SetString("note" + std::to_string(i), std::string(300, char('a' + i % 26)));
    store->FlushIfChanged();
    EXPECT_FALSE(store->CanSave());
    for (int frame = 101; frame <= 400; ++frame)
        PlayFrame(*store, frame);
    store->Save();
    EXPECT_FALSE(store->CanSave());
    EXPECT_EQ(store->GetInt("money"), 400);
    ASSERT_EQ(errors.Lines().size(), 1u) << "one error for a spell of failures";
    EXPECT_NE(errors.Lines()[0].find(path.string()), std::string::npos) << errors.Lines()[0];

    disk.Free();
    PlayFrame(*store, 401);
    EXPECT_TRUE(store->CanSave());
    store.reset();

    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 401);
    EXPECT_EQ(reopened.GetString("note1499"), std::string(300, char('a' + 1499 % 26)));
    EXPECT_EQ(reopened.GetFloat("34_timePlay"), 400.0f / 60.0f);
    EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST(SmallDisk, ClosingWhileTheDiskIsFullSaysWhatIsLost) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    FaultyDisk disk(dir.Path());
    LoggedErrors errors;
    {
        Store store(path);
        PlayFrame(store, 1);
        disk.LeaveRoom(0);
        store.SetString("note", std::string(500000, 'n'));
        PlayFrame(store, 2);
    }
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_NE(errors.Lines()[1].find("closing without writing"), std::string::npos) << errors.Lines()[1];
    disk.Free();
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 1) << "the last write that fitted";
}

// A disk whose room comes and goes: whatever was written last is what the file holds at the end.
TEST(SmallDisk, RoomThatComesAndGoesLosesNothing) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    FaultyDisk disk(dir.Path());
    {
        Store store(path);
        for (int frame = 1; frame <= 3000; ++frame) {
            if (frame % 97 == 0) disk.LeaveRoom(std::uintmax_t(frame % 5000));
            if (frame % 97 == 40) disk.Free();
            store.SetString("log" + std::to_string(frame % 40), std::string(size_t(frame % 700), 'x'));
            PlayFrame(store, frame);
        }
        disk.Free();
        store.FlushIfChanged();
        EXPECT_TRUE(store.CanSave());
    }
    EXPECT_GT(disk.RefusedWrites(), 0);
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 3000);
    for (int frame = 2961; frame <= 3000; ++frame)
        EXPECT_EQ(reopened.GetString("log" + std::to_string(frame % 40)).size(), size_t(frame % 700));
}

struct UnwritableCase {
    const char* name;
    void (*make)(FaultyDisk&);
};
void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableAtStart : public ::testing::TestWithParam<UnwritableCase> {};

const UnwritableCase kUnwritableCases[] = {
    {"ReadOnlyFolder", [](FaultyDisk& disk) { disk.SetReadOnly(true); }},
    {"FullDisk", [](FaultyDisk& disk) { disk.LeaveRoom(0); }},
};

INSTANTIATE_TEST_SUITE_P(StoreFile, UnwritableAtStart, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnwritableAtStart, TheSavedValuesAreReadAndWrittenOnceTheDiskTakesThem) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    SavedProgress(path);
    FaultyDisk disk(dir.Path());
    GetParam().make(disk);

    LoggedErrors errors;
    Store store(path);
    EXPECT_EQ(store.GetInt("money"), 92);
    EXPECT_EQ(store.GetInt("BestScore"), 500);
    EXPECT_EQ(store.GetFloat("player5body_r5"), 0.1f);
    store.SetInt("money", 93);
    store.DeleteKey("player0body_r0");
    for (int i = 0; i < Store::kReopenFlushes * 3; ++i)
        store.FlushIfChanged();
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(errors.Lines().size(), 1u);
    EXPECT_EQ(store.GetInt("money"), 93);

    disk.SetReadOnly(false);
    disk.Free();
    for (int i = 0; i < Store::kReopenFlushes && !store.CanSave(); ++i)
        store.FlushIfChanged();
    EXPECT_TRUE(store.CanSave()) << "opened again within " << Store::kReopenFlushes << " frames";
    store.SetInt("keys", 34);
    store.FlushIfChanged();

    Store second(path);  // the first holds the file again: in use, not damaged
    EXPECT_FALSE(second.CanSave());
    EXPECT_TRUE(dir.Find("stored-values.db.damaged-").empty());
}

TEST_P(UnwritableAtStart, WhatWasPlayedInMemoryReachesTheFile) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    SavedProgress(path);
    {
        FaultyDisk disk(dir.Path());
        GetParam().make(disk);
        Store store(path);
        store.SetInt("money", 93);
        store.DeleteKey("player0body_r0");
        store.FlushIfChanged();
        disk.SetReadOnly(false);
        disk.Free();
        store.SetInt("keys", 34);
        store.Save();  // an explicit save tries at once
        EXPECT_TRUE(store.CanSave());
    }
    LoggedErrors errors;
    Store reopened(path);
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_EQ(reopened.GetInt("money"), 93);
    EXPECT_EQ(reopened.GetInt("BestScore"), 500);
    EXPECT_EQ(reopened.GetInt("keys"), 34);
    EXPECT_FALSE(reopened.HasKey("player0body_r0"));
    EXPECT_EQ(reopened.GetFloat("player5body_r5"), 0.1f);
}

// Rows written by hand into a good file, each one the store cannot take as it is.
struct BadRowCase {
    const char* name;
    const char* insert;    // values for (key, kind, int_value, real_value, text_value)
    const char* shownKey;  // as the log shows it
};
void PrintTo(const BadRowCase& c, std::ostream* out) {
    *out << c.name;
}

class BadRow : public ::testing::TestWithParam<BadRowCase> {};

const BadRowCase kBadRows[] = {
    {"UnknownKind", "'coins', 9, 1, NULL, NULL", "\"coins\""},
    {"IntOutOfRange", "'coins', 1, 4294967296, NULL, NULL", "\"coins\""},
    {"IntHoldingText", "'coins', 1, 'lots', NULL, NULL", "\"coins\""},
    {"IntMissing", "'coins', 1, NULL, NULL, NULL", "\"coins\""},
    {"FloatTooLarge", "'coins', 2, NULL, 1e300, NULL", "\"coins\""},
    {"StringHoldingBytes", "'coins', 3, NULL, NULL, x'41'", "\"coins\""},
    {"KeyThatIsBytes", "x'00ff', 1, 1, NULL, NULL", "\""},
};

INSTANTIATE_TEST_SUITE_P(StoreFile, BadRow, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

void RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

int CountRows(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** row, char**) {
                *static_cast<int*>(out) = std::atoi(row[0]);
                return 0;
            },
            &count, nullptr);
    }
    sqlite3_close(db);
    return count;
}

TEST_P(BadRow, IsSetAsideAloneAndTheRestIsKept) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    SavedProgress(path);
    RunSql(path, std::string("INSERT INTO stored_values VALUES(") + GetParam().insert + ")");

    LoggedErrors errors;
    {
        Store store(path);
        EXPECT_TRUE(store.CanSave());
        EXPECT_EQ(store.GetInt("money"), 92);
        EXPECT_EQ(store.GetInt("BestScore"), 500);
        EXPECT_EQ(store.GetFloat("player5body_r5"), 0.1f);
        EXPECT_FALSE(store.HasKey("coins"));
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_NE(errors.Lines()[0].find(GetParam().shownKey), std::string::npos) << errors.Lines()[0];
        EXPECT_NE(errors.Lines()[0].find(path.string()), std::string::npos) << errors.Lines()[0];
        store.SetInt("money", 95);
    }
    EXPECT_TRUE(dir.Find("stored-values.db.damaged-").empty());
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM set_aside_values"), 1);
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM stored_values"), 52);

    // Once set aside it is not met again, and the table of set-aside rows is no damage.
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 95);
    EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST(StoreFile, BadRowsOfAReadOnlyFileAreLeftOutAndTheFileIsLeftAlone) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    SavedProgress(path);
    RunSql(path, "INSERT INTO stored_values VALUES('coins', 9, 1, NULL, NULL)");
    {
        FaultyDisk disk(dir.Path());
        disk.SetReadOnly(true);
        LoggedErrors errors;
        Store store(path);
        EXPECT_EQ(store.GetInt("money"), 92);
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_EQ(errors.Lines().size(), 2u) << "the row, and that the file cannot be written";
    }
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM stored_values WHERE key = 'coins'"), 1);
}

}  // namespace
}  // namespace platform
