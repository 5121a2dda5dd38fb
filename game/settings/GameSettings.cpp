/*
 * Keeps the settings in class-wide variables and in step with the stored values. Load runs before
 * the first scene and checks what the store holds; the setters assign and store together.
 * ActionPressed reads only the table in memory, so polling it each frame doesn't touch the store.
 * Bind and ResetKeys change that table and write it back whole. Register also installs a handler
 * through which a mode change made by the window itself reaches the fullscreen setting.
 */
#include "game/settings/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/ClassStatics.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/store/StoredValues.h"

using platform::Input;
using platform::Key;
using platform::StoredValues;

namespace {

// These names, like those KeyOf builds, are the saved format: renaming one loses what players have
// stored under it.
constexpr const char* kMusicVolume = "settings.musicVolume";
constexpr const char* kEffectsVolume = "settings.effectsVolume";
constexpr const char* kFullscreen = "settings.fullscreen";
constexpr const char* kWindowWidth = "settings.windowWidth";
constexpr const char* kWindowHeight = "settings.windowHeight";
constexpr const char* kReducedMotion = "settings.reducedMotion";

// A volume from the store or a panel: NaN or out of range is not a volume.
float Volume(float v, float fallback) {
    // The clamp alone would let NaN through, since comparisons with it are false. An infinity
    // takes the fallback as well, while 1.3 becomes 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

bool UsableSize(int32_t w, int32_t h) {
    return w >= 320 && w <= 16384 && h >= 240 && h <= 16384;
}

}  // namespace

const char* GameSettings::ActionName(KeyAction action) {
    switch (action) {
        case KeyAction::left:
            return "left";
        case KeyAction::right:
            return "right";
        case KeyAction::jump:
            return "jump";
        case KeyAction::roll:
            return "roll";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::string GameSettings::KeyOf(KeyAction action, int slot) {
    // Jump's slots are stored as "settings.key.jump" and "settings.key.jump.alt".
    return std::string("settings.key.") + ActionName(action) + (slot == 0 ? "" : ".alt");
}

void GameSettings::Load() {
    // The current value serves as the fallback, so an absent or non-finite volume leaves it as it
    // is.
    if (StoredValues::HasKey(kMusicVolume))
        musicVolume = Volume(StoredValues::GetFloat(kMusicVolume), musicVolume);
    if (StoredValues::HasKey(kEffectsVolume))
        effectsVolume = Volume(StoredValues::GetFloat(kEffectsVolume), effectsVolume);
    fullscreen = StoredValues::GetInt(kFullscreen) != 0;
    reducedMotion = StoredValues::GetInt(kReducedMotion) != 0;
    // Width and height are taken as a pair, so a stored half is never mixed with the other half
    // from the device.
    if (HasStoredWindowMode()) {
        windowWidth = StoredValues::GetInt(kWindowWidth);
        windowHeight = StoredValues::GetInt(kWindowHeight);
    } else if (UsableSize(platform::Device::ScreenWidth(), platform::Device::ScreenHeight())) {
        windowWidth = platform::Device::ScreenWidth();  // the size the window opened with
        windowHeight = platform::Device::ScreenHeight();
    }
    auto loaded = DefaultKeys();
    for (int a = 0; a < kActions; ++a)
        for (int s = 0; s < kSlots; ++s) {
            std::string key = KeyOf(KeyAction(a), s);
            // Absent and empty differ: an absent entry keeps the default, an empty one clears the
            // slot.
            if (!StoredValues::HasKey(key)) continue;
            std::string name = StoredValues::GetString(key);
            // An empty name is a slot the player cleared; an unknown or reserved one keeps the default.
            Key k = Input::KeyFromName(name);
            if (name.empty())
                loaded[a][s] = Key::None;
            else if (k != Key::None && !IsReserved(k))
                loaded[a][s] = k;
        }
    // A damaged store must not leave one key on two actions: the later one gives it up.
    std::vector<Key> seen;
    // The scan goes by action, then slot, and defaults count too: if the store gives jump A while
    // left still has A by default, left keeps it and jump's slot becomes empty.
    for (auto& slots : loaded)
        for (Key& k : slots) {
            if (k == Key::None) continue;
            if (std::find(seen.begin(), seen.end(), k) != seen.end())
                k = Key::None;
            else
                seen.push_back(k);
        }
    // Published in one assignment, after the duplicates are gone.
    keys = loaded;
}

void GameSettings::SetMusicVolume(float volume) {
    musicVolume = Volume(volume, musicVolume);
    StoredValues::SetFloat(kMusicVolume, musicVolume);
}

void GameSettings::SetEffectsVolume(float volume) {
    effectsVolume = Volume(volume, effectsVolume);
    StoredValues::SetFloat(kEffectsVolume, effectsVolume);
}

void GameSettings::SetReducedMotion(bool on) {
    reducedMotion = on;
    StoredValues::SetInt(kReducedMotion, on ? 1 : 0);
}

void GameSettings::SetWindowMode(bool full, int32_t width, int32_t height) {
    // An unusable size refuses the whole call, the fullscreen flag included, so variables, store
    // and window request stay in agreement.
    if (!UsableSize(width, height)) return;
    fullscreen = full;
    windowWidth = width;
    windowHeight = height;
    StoredValues::SetInt(kFullscreen, full ? 1 : 0);
    StoredValues::SetInt(kWindowWidth, width);
    StoredValues::SetInt(kWindowHeight, height);
    // The request waits in Device until a window takes it.
    platform::Device::RequestWindowMode({full, width, height});
}

bool GameSettings::HasStoredWindowMode() {
    // The fullscreen entry alone doesn't count: both dimensions must be stored and usable
    // together.
    return StoredValues::HasKey(kWindowWidth) && StoredValues::HasKey(kWindowHeight) &&
           UsableSize(StoredValues::GetInt(kWindowWidth), StoredValues::GetInt(kWindowHeight));
}

bool GameSettings::IsReserved(Key key) {
    // Escape goes back, P pauses, Q, Z and X are debug keys, F11 and F12 belong to the window.
    switch (key) {
        // None and Count are not keys that can be pressed; listing them here makes Bind refuse
        // them too.
        case Key::None:
        case Key::Escape:
        case Key::P:
        case Key::Q:
        case Key::Z:
        case Key::X:
        case Key::F11:
        case Key::F12:
        case Key::Count:
            return true;
        default:
            return false;
    }
}

bool GameSettings::Bind(KeyAction action, int slot, Key key) {
    const int a = int(action);
    if (a < 0 || a >= kActions || slot < 0 || slot >= kSlots || IsReserved(key)) return false;
    // The key is removed everywhere first, even from the target slot, and then set. With the
    // default keys, binding A to jump leaves left with its arrow only, and the key that jump had
    // in that slot is dropped.
    for (auto& slots : keys)
        for (Key& k : slots)
            if (k == key) k = Key::None;
    keys[size_t(a)][size_t(slot)] = key;
    StoreKeys();
    return true;
}

void GameSettings::ResetKeys() {
    keys = DefaultKeys();
    StoreKeys();
}

void GameSettings::StoreKeys() {
    for (int a = 0; a < kActions; ++a)
        for (int s = 0; s < kSlots; ++s) {
            Key k = keys[size_t(a)][size_t(s)];
            // A cleared slot is written as an empty string, which Load tells apart from an absent
            // entry. All slots are written because one Bind can change two of them.
            StoredValues::SetString(KeyOf(KeyAction(a), s), k == Key::None ? "" : Input::KeyName(k));
        }
}

bool GameSettings::ActionPressed(KeyAction action) {
    // Either slot will do, and pressing both keys in one frame still counts once.
    for (Key k : keys[size_t(action)])
        if (k != Key::None && platform::Input::KeyPressed(k)) return true;
    return false;
}

void GameSettings::Register() {
    platform::ClassStatics::Keep(&musicVolume);
    platform::ClassStatics::Keep(&effectsVolume);
    platform::ClassStatics::Keep(&fullscreen);
    platform::ClassStatics::Keep(&windowWidth);
    platform::ClassStatics::Keep(&windowHeight);
    platform::ClassStatics::Keep(&reducedMotion);
    platform::ClassStatics::Keep(&keys);
    // A request no window took must not reach the next engine's.
    static const char windowRequest = 0;
    // Only the address of windowRequest is handed over; the hook takes a pending request and drops
    // it.
    platform::ClassStatics::OnEngineEnd(&windowRequest, [] { platform::Device::TakeWindowModeRequest(); });
    platform::ClassStatics::Keep(&platform::Device::windowModeChanged);
    // Start-up hooks are process-wide: registered once.
    static bool hooked = false;
    // The calls above are repeated at each Register, while the hooks below must not pile up.
    if (hooked) return;
    hooked = true;
    platform::StartupHooks::BeforeFirstScene(&GameSettings::Load);
    // F11 in the window is a settings change like the panel's: the next start opens the same way.
    platform::StartupHooks::BeforeFirstScene([] {
        // The window has already changed here, so the mode is recorded directly; SetWindowMode
        // would send it a new request. The stored size is left alone.
        platform::Device::windowModeChanged = [](const platform::WindowMode& mode) {
            fullscreen = mode.fullscreen;
            StoredValues::SetInt(kFullscreen, mode.fullscreen ? 1 : 0);
        };
    });
}
