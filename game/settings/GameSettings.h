// The player's own settings, kept in the stored values under "settings." keys: music and effects
// volume, fullscreen and window size, reduced motion, and the keys of the four runner actions (two
// each, arrows and WASD until changed). Class-wide, read at start-up and written where they change.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/input/Input.h"

enum class KeyAction : int32_t { left = 0, right = 1, jump = 2, roll = 3 };

class GameSettings {
  public:
    static constexpr int kActions = 4, kSlots = 2;
    struct WindowSize {
        int32_t width, height;
    };
    // The window sizes the settings panel steps through.
    static constexpr std::array<WindowSize, 5> kWindowSizes{
        {{1280, 720}, {1600, 900}, {1920, 1080}, {960, 540}, {800, 480}}};

    static inline float musicVolume = 1;
    static inline float effectsVolume = 1;
    static inline bool fullscreen = false;
    static inline int32_t windowWidth = 1280, windowHeight = 720;
    static inline bool reducedMotion = false;
    using Bindings = std::array<std::array<platform::Key, kSlots>, kActions>;
    static constexpr Bindings DefaultKeys() {
        using platform::Key;
        return {{{Key::Left, Key::A}, {Key::Right, Key::D}, {Key::Up, Key::W}, {Key::Down, Key::S}}};
    }
    static inline Bindings keys = DefaultKeys();

    static const char* ActionName(KeyAction action);  // "left", "right", "jump", "roll"

    // Reads every setting from the stored values; absent or unusable ones keep their defaults.
    static void Load();
    static void SetMusicVolume(float volume);
    static void SetEffectsVolume(float volume);
    static void SetReducedMotion(bool on);
    // Stores the window mode and asks the window to take it.
    static void SetWindowMode(bool fullscreen, int32_t width, int32_t height);
    // Whether the stored values hold a window mode of the player's (the app starts with it).
    static bool HasStoredWindowMode();

    // Binds `key` to the action's slot; a key bound elsewhere is taken from there first, so one key
    // never drives two actions. False (nothing changes) for keys the game keeps for itself.
    static bool Bind(KeyAction action, int slot, platform::Key key);
    static void ResetKeys();
    static bool IsReserved(platform::Key key);
    // Any key of the action went down this frame.
    static bool ActionPressed(KeyAction action);

    static void Register();

  private:
    static std::string KeyOf(KeyAction action, int slot);
    static void StoreKeys();
};
