// A set of stored values: ints, floats and strings under exact, case-sensitive keys, read and written in
// memory at once. A store with a file writes what changed to it at every flush; one without keeps the
// values for the life of the process. Frame thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/store/StoreFile.h"
#include "platform/store/StoredValue.h"

namespace platform {

class Store {
  public:
    // In memory only.
    Store();
    // Opens or creates the file (and its folders). When it cannot be written the store works in memory,
    // from what the file holds if it can be read, and opens it again at later flushes until it can be
    // written; a file held by another copy of the game is left to it. See StoreFile::Open for damaged
    // files.
    explicit Store(const std::filesystem::path& file);
    // Flushes what changed, then closes the file.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key that is absent, or holds another kind of value, reads as 0, 0.0f or "".
    std::int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    // A key holds one value: writing another kind replaces it.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every present key with its value, in key order (so what is built from it repeats).
    std::vector<std::pair<std::string, StoredValue>> Entries() const;

    // Writes the keys changed since the last flush, in one transaction; does nothing at all when none
    // changed. The frame loop calls it at the end of every frame. After a failed write (logged) the
    // changes stay pending and the next flush tries again, for as long as the process lives.
    void FlushIfChanged();
    // Flushes now and waits until the device has it, so that it also survives a power cut.
    void Save();

    bool HasFile() const { return file_ != nullptr; }
    // False while values meant for a file do not reach it: the file can only be read, another copy of
    // the game holds it, its last write failed, or the browser keeps it in memory only (see
    // HostStorage). A store made without a file has nothing to lose.
    bool CanSave() const;

    // Flushes between tries to open again a file that could not be written.
    static constexpr int kReopenFlushes = 60;

  private:
    struct Entry {
        StoredValue value;
        bool present = false;  // false: deleted, and the file still has to hear of it
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    const StoredValue* Find(std::string_view key, StoredKind kind) const;
    // The key's slot, ready to take a value of `kind`; null when it already holds exactly `same`.
    template <class Same>
    StoredValue* Assign(std::string_view key, StoredKind kind, Same&& same);
    void Flush(bool durable);
    // Opens the file again when its time has come; everything in memory is then written to it.
    bool Reopen(bool now);

    Map values_;
    // Nodes of values_ changed since the last flush (nodes keep their address while the map grows).
    std::vector<Map::value_type*> dirty_;
    std::vector<StoreFile::Change> changes_;  // kept so that a flush does not allocate
    bool removeAll_ = false;
    std::unique_ptr<StoreFile> file_;
    std::filesystem::path path_;
    bool wantsFile_ = false;
    bool reopen_ = false;  // the file was there but could not be written: try again later
    int reopenWait_ = kReopenFlushes;
    bool changedInMemory_ = false;  // written while there was no file to take it
};

}  // namespace platform
