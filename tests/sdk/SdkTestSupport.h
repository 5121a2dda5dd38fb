// A fixture for the SDK stand-ins' tests: the shipped build settings, a fresh data folder, a quiet
// log, and the ad network, games services and hand-off queue emptied before and after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/SdkFrame.h"
#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/games/GamesServices.h"

namespace sdk_testing {

inline std::filesystem::path FreshFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / ("sprintway-sdk-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class SdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        dir = FreshFolder();
        platform::BuildSettings::Clear();
        ASSERT_TRUE(
            platform::BuildSettings::Load(std::filesystem::path(SPRINTWAY_ASSETS_DIR) / "settings.json"));
        platform::Device::SetDataFolder(dir);
        platform::Device::SetScreenSize(1280, 720);
        platform::AdNetwork::Reset();
        platform::GamesServices::Reset();
        platform::MainThread::Drain();
    }
    void TearDown() override {
        engine.reset();
        platform::AdNetwork::Reset();
        platform::GamesServices::Reset();
        platform::MainThread::Drain();
        platform::Input::Reset();
        platform::BuildSettings::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::remove(dir.parent_path(), ec);  // only once empty
        platform::Log::SetEcho(true);
    }

    // An engine over the test fixtures with the SDKs driven by its frames.
    platform::Engine& StartEngine() {
        platform::EngineConfig config;
        config.assets = std::string(SPRINTWAY_FIXTURES_DIR) + "/assets";
        engine = std::make_unique<platform::Engine>(config);
        engine->System<platform::SdkFrame>();
        return *engine;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
    void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
    // A press and release at one point, a frame each.
    void Tap(glm::vec2 at) {
        platform::Input::QueuePointerDown(at);
        Frames(1);
        platform::Input::QueuePointerUp(at);
        Frames(1);
    }

    static constexpr float kFrame = 1.0f / 60;
    std::filesystem::path dir;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace sdk_testing
