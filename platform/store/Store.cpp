#include "platform/store/Store.h"

#include <algorithm>
#include <bit>

#include "platform/core/Log.h"
#include "platform/store/HostStorage.h"

namespace platform {

Store::Store() = default;

Store::Store(const std::filesystem::path& file) : path_(file), wantsFile_(true) {
    StoreFile::Values loaded;
    StoreFile::Access access = StoreFile::Access::Unusable;
    file_ = StoreFile::Open(file, loaded, access);
    // Another copy of the game may write the file later: taking it over then would undo what it saved.
    reopen_ = access == StoreFile::Access::ReadOnly || access == StoreFile::Access::Unusable;
    values_.reserve(loaded.size());
    for (auto& [key, value] : loaded)
        values_.emplace(std::move(key), Entry{std::move(value), true, false});
}

Store::~Store() {
    Flush(false);
    // The last chance is gone: say so, rather than leave the promise of a next flush in the log.
    bool lost = file_ ? !dirty_.empty() || removeAll_ : wantsFile_ && changedInMemory_;
    if (lost) Log::Error("Stored values: closing without writing the latest values to {}", path_.string());
}

const StoredValue* Store::Find(std::string_view key, StoredKind kind) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present || it->second.value.kind != kind) return nullptr;
    return &it->second.value;
}

std::int32_t Store::GetInt(std::string_view key) const {
    const StoredValue* value = Find(key, StoredKind::Int);
    return value ? value->intValue : 0;
}

float Store::GetFloat(std::string_view key) const {
    const StoredValue* value = Find(key, StoredKind::Float);
    return value ? value->floatValue : 0.0f;
}

std::string Store::GetString(std::string_view key) const {
    const StoredValue* value = Find(key, StoredKind::String);
    return value ? value->stringValue : std::string();
}

bool Store::HasKey(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.present;
}

template <class Same>
StoredValue* Store::Assign(std::string_view key, StoredKind kind, Same&& same) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    // Writing what is already there changes nothing, so the file need not hear of it.
    if (entry.present && entry.value.kind == kind && same(entry.value)) return nullptr;
    if (entry.value.kind != kind) {
        entry.value.intValue = 0;
        entry.value.floatValue = 0.0f;
        entry.value.stringValue.clear();
        entry.value.kind = kind;
    }
    entry.present = true;
    if (!file_) changedInMemory_ = true;
    if (file_ && !entry.dirty) {
        entry.dirty = true;
        dirty_.push_back(&*it);
    }
    return &entry.value;
}

void Store::SetInt(std::string_view key, std::int32_t value) {
    auto same = [value](const StoredValue& v) { return v.intValue == value; };
    if (StoredValue* slot = Assign(key, StoredKind::Int, same)) slot->intValue = value;
}

void Store::SetFloat(std::string_view key, float value) {
    // Bitwise, so that a NaN or a signed zero is written like any other value.
    auto same = [value](const StoredValue& v) {
        return std::bit_cast<std::uint32_t>(v.floatValue) == std::bit_cast<std::uint32_t>(value);
    };
    if (StoredValue* slot = Assign(key, StoredKind::Float, same)) slot->floatValue = value;
}

void Store::SetString(std::string_view key, std::string_view value) {
    auto same = [value](const StoredValue& v) { return v.stringValue == value; };
    if (StoredValue* slot = Assign(key, StoredKind::String, same)) slot->stringValue.assign(value);
}

void Store::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return;
    if (!file_) {
        values_.erase(it);
        changedInMemory_ = true;
        return;
    }
    Entry& entry = it->second;
    entry.present = false;
    entry.value.stringValue.clear();
    if (!entry.dirty) {
        entry.dirty = true;
        dirty_.push_back(&*it);
    }
}

std::vector<std::pair<std::string, StoredValue>> Store::Entries() const {
    std::vector<std::pair<std::string, StoredValue>> out;
    for (const auto& [key, entry] : values_)
        if (entry.present) out.emplace_back(key, entry.value);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void Store::DeleteAll() {
    values_.clear();
    dirty_.clear();
    removeAll_ = file_ != nullptr;
    if (!file_) changedInMemory_ = true;
}

bool Store::CanSave() const {
    return !wantsFile_ || (file_ && !file_->Failing() && HostStorage::Keeps());
}

void Store::FlushIfChanged() {
    Flush(false);
}

void Store::Save() {
    Flush(true);
}

bool Store::Reopen(bool now) {
    if (!reopen_ || (!now && --reopenWait_ > 0)) return false;
    reopenWait_ = kReopenFlushes;
    file_ = StoreFile::Reopen(path_);
    if (!file_) return false;
    reopen_ = false;
    changedInMemory_ = false;
    Log::Info("Stored values: {} can be written again", path_.string());
    // The values in memory started from the file's, and are newer.
    dirty_.clear();
    for (auto& node : values_) {
        node.second.dirty = true;
        dirty_.push_back(&node);
    }
    removeAll_ = true;
    return true;
}

void Store::Flush(bool durable) {
    if (!file_ && !Reopen(durable)) return;
    if (dirty_.empty() && !removeAll_) return;
    changes_.clear();
    for (auto* node : dirty_)
        changes_.push_back({node->first, node->second.present ? &node->second.value : nullptr});
    bool written = file_->Write(removeAll_, changes_, durable);
    changes_.clear();
    if (!written) return;
    HostStorage::Wrote(path_);
    for (auto* node : dirty_) {
        node->second.dirty = false;
        if (!node->second.present) values_.erase(values_.find(std::string_view(node->first)));
    }
    dirty_.clear();
    removeAll_ = false;
}

}  // namespace platform
