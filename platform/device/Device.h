// The device the game runs on: screen size, memory, the system language, the data folder, quitting and
// opening links. The front end (or a test) sets what it knows; the rest is read from the system.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// How the game would like its window: the window front end takes it at the end of the frame.
struct WindowMode {
    bool fullscreen = false;
    int width = 1280, height = 720;
};

class Device {
  public:
    static int ScreenWidth() { return width_; }
    static int ScreenHeight() { return height_; }
    static void SetScreenSize(int width, int height);

    // Megabytes of system memory; a setting may pretend otherwise.
    static int SystemMemoryMB();
    static void SetSystemMemoryMB(int megabytes) { memoryOverride_ = megabytes; }

    // The system language as its English name ("English", "Russian", "Ukrainian" ...), from the locale.
    static std::string SystemLanguage();
    static void SetSystemLanguage(std::string language) { languageOverride_ = std::move(language); }
    static std::string LanguageFromLocale(std::string_view locale);

    // Where stored values, logs and screenshots go; `--data-dir` sets it.
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }

    // Safe from a signal handler.
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    // http and https links only; handed to the opener (the desktop's, without a shell, in a window;
    // headless runs log them). False when the link is refused.
    static bool OpenLink(std::string_view url);
    static void SetLinkOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
    static bool IsWebLink(std::string_view url);
    // Starts the desktop's opener for a link without a shell; false if it could not be started.
    static bool OpenWithDesktop(const std::string& url);

    // The latest request wins; headless runs never take it.
    static void RequestWindowMode(WindowMode mode) { windowRequest_ = mode; }
    static std::optional<WindowMode> TakeWindowModeRequest() { return std::exchange(windowRequest_, {}); }
    // Told by the window front end when the player changes the window's mode (F11), so the game's
    // settings can follow.
    static inline std::function<void(const WindowMode&)> windowModeChanged;

  private:
    static inline std::optional<WindowMode> windowRequest_;
    static inline int width_ = 1280, height_ = 720;
    static inline int memoryOverride_ = 0;
    static inline std::string languageOverride_;
    static inline std::filesystem::path dataFolder_;
    static inline std::atomic<bool> quitRequested_ = false;
    static inline std::function<void(const std::string&)> opener_;
};

}  // namespace platform
