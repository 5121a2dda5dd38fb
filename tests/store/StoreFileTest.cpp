#include "platform/store/StoreFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store/Store.h"
#include "tests/store/StoreTestSupport.h"

namespace platform {
namespace {

using testing::LoggedErrors;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Builds a database by hand; with `keepJournal` its WAL is left beside it, as after a crash.
void MakeDatabase(const fs::path& path, const std::string& sql, bool keepJournal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (keepJournal) {
        // Closing the last connection would normally copy the WAL into the database and delete it.
        // This switch leaves it in place, and WAL mode is set before the statements run so that
        // their changes go into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives the cases that use it a complete table, so that what sets them apart is the extra table or
// the unknown kind 9.
constexpr const char* kOurTable =
    "CREATE TABLE stored_values(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
    "real_value REAL, text_value TEXT) WITHOUT ROWID;";

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& path) { WriteBytes(path, std::string("not a database \x01\x02\xff", 19)); }},
    {"OtherTables",
     [](const fs::path& path) { MakeDatabase(path, "CREATE TABLE scores(name TEXT, points INT);"); }},
    {"OtherColumns",
     [](const fs::path& path) {
         MakeDatabase(path, "CREATE TABLE stored_values(key TEXT PRIMARY KEY, value);");
     }},
    {"ExtraTableWithJournal",
     [](const fs::path& path) {
         MakeDatabase(path, std::string(kOurTable) + "CREATE TABLE extra(x); INSERT INTO extra VALUES(1);",
                      true);
     }},
    {"BrokenPage",
     [](const fs::path& path) {
         {
             // 400 values of 100 characters come to 40,000 bytes, enough to fill well over three
             // pages of 4096. The inner scope closes the store before the file is read back.
             Store store(path);
             for (int i = 0; i < 400; ++i)
                 store.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites the third page, bytes 8192 to 12287. The header in the first page stays
         // intact, so the file still looks like a database and the damage lies deeper.
         for (size_t i = 2 * 4096; i < 3 * 4096; ++i)
             bytes[i] = char(0x5a);
         WriteBytes(path, bytes);
     }},
};

INSTANTIATE_TEST_SUITE_P(StoreFile, DamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedFile, IsReportedKeptAsideAndReplacedByAnEmptyOne) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    GetParam().make(path);
    fs::path wal = fs::path(path) += "-wal";
    std::string original = ReadBytes(path);
    bool hadJournal = fs::exists(wal);
    std::string originalJournal = ReadBytes(wal);

    // Set up once the damaged file exists, so the single expected error belongs to opening it.
    LoggedErrors errors;
    {
        Store store(path);
        ASSERT_TRUE(store.HasFile());
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_NE(errors.Lines()[0].find(path.string()), std::string::npos) << errors.Lines()[0];
        EXPECT_FALSE(store.HasKey("money"));
        store.SetInt("money", 3);
    }

    // The journal moves with the file; the shared-memory index may too, but holds nothing of its own.
    std::vector<fs::path> aside;
    for (auto& found : dir.Find("stored-values.db.damaged-")) {
        if (!found.string().ends_with("-wal") && !found.string().ends_with("-shm")) aside.push_back(found);
    }
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print whole binary files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the damaged file must be kept as it was";
    fs::path asideWal = fs::path(aside[0]) += "-wal";
    // Reading a file in WAL mode makes an empty journal if there was none.
    EXPECT_TRUE(ReadBytes(asideWal) == originalJournal);
    // Guards the comparison above: if there was a journal it must have had content, or two empty
    // strings would pass as a journal that was kept.
    EXPECT_TRUE(!hadJournal || !originalJournal.empty());

    // The replacement must be a sound store itself: it keeps the value, and opening it adds no
    // second error.
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 3);
    EXPECT_EQ(errors.Lines().size(), 1u);
}

// SQLite takes a file of zero length for a new database, so there is nothing to report or to keep
// aside.
TEST(StoreFile, AnEmptyFileIsANewStoreNotADamagedOne) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    WriteBytes(path, "");
    LoggedErrors errors;
    {
        Store store(path);
        store.SetInt("money", 1);
    }
    Store store(path);
    EXPECT_EQ(store.GetInt("money"), 1);
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_TRUE(dir.Find("stored-values.db.damaged-").empty());
}

TEST(StoreFile, APathThatCannotBeAFileLeavesItAloneAndKeepsValuesInMemory) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    fs::create_directory(path);
    LoggedErrors errors;
    Store store(path);
    EXPECT_FALSE(store.HasFile());
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_NE(errors.Lines()[0].find(path.string()), std::string::npos) << errors.Lines()[0];
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(dir.Find("stored-values.db.damaged-").empty());
    // Without a file the flush has nowhere to write, and it must not lose the value.
    store.SetInt("money", 2);
    store.FlushIfChanged();
    EXPECT_EQ(store.GetInt("money"), 2);
}

TEST(StoreFile, AFileInUseIsNotTakenForDamagedAndIsLeftToItsOwner) {
    TempDir dir;
    auto path = dir / "stored-values.db";
    auto first = std::make_unique<Store>(path);
    first->SetInt("money", 1);
    first->FlushIfChanged();

    LoggedErrors errors;
    auto second = std::make_unique<Store>(path);
    EXPECT_FALSE(second->HasFile());
    EXPECT_FALSE(second->CanSave()) << "a second copy of the game plays in memory and says so";
    EXPECT_EQ(errors.Lines().size(), 1u);
    second->SetInt("money", 99);
    EXPECT_TRUE(dir.Find("stored-values.db.damaged-").empty());
    first->SetInt("keys", 2);
    first.reset();
    // Its values began empty: writing them over what the first one saved would lose it all.
    for (int i = 0; i < Store::kReopenFlushes * 2; ++i)
        second->FlushIfChanged();
    second->Save();
    EXPECT_FALSE(second->CanSave());
    EXPECT_EQ(errors.Lines().size(), 1u);
    second.reset();
    ASSERT_EQ(errors.Lines().size(), 2u) << "and at the end, that what it played was not written";
    EXPECT_NE(errors.Lines()[1].find("closing without writing"), std::string::npos) << errors.Lines()[1];

    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), 1);
    EXPECT_EQ(reopened.GetInt("keys"), 2);
}

}  // namespace
}  // namespace platform
