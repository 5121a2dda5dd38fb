// The SQLite file behind a store: opens or creates it, moves a damaged one aside, loads every value,
// and writes batches of changes, one transaction each, through statements prepared once.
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

namespace platform {

class StoreFile {
  public:
    // A key to write; a null value removes it.
    struct Change {
        std::string_view key;
        const StoredValue* value;
    };
    using Values = std::vector<std::pair<std::string, StoredValue>>;

    // Fills `values` with what the file holds. A damaged file is logged and moved aside, and a fresh one
    // takes its place. Null when no file can be used there at all (logged); the values then live in
    // memory only.
    static std::unique_ptr<StoreFile> Open(const std::filesystem::path& path, Values& values);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // One transaction: everything or nothing. `durable` also waits until the device has it. A failure is
    // logged (once until a write succeeds again) and leaves the file as it was.
    bool Write(bool removeAll, std::span<const Change> changes, bool durable);

    const std::filesystem::path& Path() const { return path_; }

  private:
    enum class Outcome { Ok, Damaged, Unusable };

    explicit StoreFile(std::filesystem::path path) : path_(std::move(path)) {}
    Outcome Connect(Values& values, std::string& problem);
    Outcome CheckAndLoad(Values& values, std::string& problem, bool& hasTable);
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
