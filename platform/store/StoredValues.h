// The stored values the game reads and writes everywhere: static calls on the process's current store.
// Until Open (and after Close) the current store lives in memory only, so code that never opens a file
// still works.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/Store.h"

namespace platform {

class StoredValues {
  public:
    // Opens or creates the file (and its folders) and makes it current, after closing the one before.
    // What the in-memory store held is dropped. False when the file cannot be used (logged): the values
    // then live in memory only. A damaged file is logged, kept aside, and replaced by a fresh one (true).
    static bool Open(const std::filesystem::path& file);
    // Flushes and closes the current file; an empty in-memory store takes its place. The app calls it
    // before it exits.
    static void Close();
    static Store& Current();

    static std::int32_t GetInt(std::string_view key) { return Current().GetInt(key); }
    static float GetFloat(std::string_view key) { return Current().GetFloat(key); }
    static std::string GetString(std::string_view key) { return Current().GetString(key); }
    static void SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    // The frame loop calls it at the end of every frame.
    static void FlushIfChanged() { Current().FlushIfChanged(); }
    static void Save() { Current().Save(); }
    // False while values meant for a file cannot reach it (see Store::CanSave).
    static bool CanSave() { return Current().CanSave(); }
};

}  // namespace platform
