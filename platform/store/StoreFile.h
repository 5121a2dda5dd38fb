// The SQLite file behind a store: opens or creates it, moves a damaged one aside, sets aside rows it
// cannot read, loads every value, and writes batches of changes, one transaction each, through
// statements prepared once. Its journal stays small, so a nearly full disk still takes every write.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/StoredValue.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace platform {

class StoreFile {
  public:
    // A key to write; a null value removes it.
    struct Change {
        std::string_view key;
        const StoredValue* value;
    };
    using Values = std::vector<std::pair<std::string, StoredValue>>;

    // What became of an open.
    enum class Access {
        Writable,  // the file is open and takes writes
        ReadOnly,  // the file was read but cannot be written now (a full disk, a read-only folder)
        InUse,     // another copy of the game holds the file: nothing can be read from it
        Unusable,  // nothing there can be read
    };

    // Fills `values` with what the file holds. A damaged file is logged and moved aside, and a fresh one
    // takes its place; a row that does not fit its kind is logged and set aside, and the rest are kept.
    // Null unless `access` is Writable (logged); the values then live in memory only.
    static std::unique_ptr<StoreFile> Open(const std::filesystem::path& path, Values& values, Access& access);
    // Opens for writing again what Open could only read, without logging and without touching a file
    // that is damaged or in use: null while it still cannot be written.
    static std::unique_ptr<StoreFile> Reopen(const std::filesystem::path& path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // One transaction: everything or nothing. `durable` also waits until the device has it. A failure is
    // logged (once until a write succeeds again) and leaves the file as it was.
    bool Write(bool removeAll, std::span<const Change> changes, bool durable);
    // The last write failed.
    bool Failing() const { return failing_; }

    const std::filesystem::path& Path() const { return path_; }

  private:
    enum class Outcome { Ok, Damaged, InUse, Unusable };
    // A row that cannot be loaded: its key as the file has it (maybe not even text), and why.
    struct BadRow {
        std::unique_ptr<sqlite3_value, void (*)(sqlite3_value*)> key;
        std::string shownKey;
        std::string problem;
    };

    explicit StoreFile(std::filesystem::path path) : path_(std::move(path)) {}
    Outcome Connect(Values& values, std::string& problem);
    Outcome ConnectReadOnly(Values& values, std::string& problem);
    Outcome CheckAndLoad(Values& values, std::vector<BadRow>& bad, std::string& problem, bool& hasTable,
                         bool& hasSetAside);
    bool SetAside(const std::vector<BadRow>& bad, bool hasSetAside);
    bool Prepare(const char* sql, sqlite3_stmt*& statement);
    bool Run(sqlite3_stmt* statement);
    bool Put(const Change& change);
    void Disconnect();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::string lastError_;
    bool failing_ = false;
};

}  // namespace platform
