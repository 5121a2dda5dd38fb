// The sound pool through the real engine and the real clips: the start-up preload, sounds found by
// exact name, handlers that remove themselves when their clip has played, and stopping by name, by
// group or all at once, across time scales and scene switches.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/Register.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioHandler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullMixer.h"
#include "platform/audio/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"

using namespace platform;
using Qesk::AudioController;
using Qesk::AudioHandler;
using Qesk::StreamGroup;

namespace {

constexpr float kFrame = 1.0f / 60;

EngineConfig Config(std::filesystem::path assets) {
    Log::SetEcho(false);
    RegisterAudioTypes();
    RegisterGame();
    EngineConfig config;
    config.assets = std::move(assets);
    return config;
}

// The real resources beside a scene of nothing, so only the pool makes sound.
std::filesystem::path PoolAssets() {
    struct Folder {
        Folder() {
            path = std::filesystem::temp_directory_path() / ("sprintway-pool-" + std::to_string(::getpid()));
            std::filesystem::create_directories(path / "scenes");
            std::ofstream(path / "scenes" / "Quiet.json") << "{\"objects\": []}";
            std::filesystem::create_directory_symlink(
                std::filesystem::path(SPRINTWAY_ASSETS_DIR) / "resources", path / "resources");
        }
        ~Folder() { std::filesystem::remove_all(path); }
        std::filesystem::path path;
    };
    static Folder folder;
    return folder.path;
}

// The game started on a scene, with every sound that begins and every error line recorded.
struct Game {
    explicit Game(std::filesystem::path assets = PoolAssets(), const std::string& scene = "Quiet")
        : engine(Config(std::move(assets))) {
        listener = Log::AddListener([this](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(m);
        });
        engine.System<AudioSystem>().VoiceStarted().Connect(
            [this](const VoiceStart& v) { started.push_back(v.clip->Name()); });
        started_ = engine.Start(scene);
    }
    ~Game() {
        Log::RemoveListener(listener);
        Log::SetEcho(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    NullMixer& Mixer() { return static_cast<NullMixer&>(engine.System<AudioSystem>().Mixer()); }
    // Whether a voice of that clip is sounding now.
    bool Hears(const std::string& clip) {
        for (auto& v : Mixer().Voices())
            if (v.start.clip->Name() == clip) return true;
        return false;
    }
    size_t Listed() const { return AudioController::list_CurClips.size(); }

    Engine engine;
    bool started_ = false;
    std::vector<std::string> errors, started;
    int listener = 0;
};

std::vector<std::string> ClipFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".sound")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names;
    for (auto* clip : AudioController::list_srcClips)
        names.push_back(clip->Name());
    return names;
}

}  // namespace

TEST(AudioPool, PreloadsBothFoldersAfterTheFirstSceneAndPlaysNothing) {
    const std::filesystem::path sounds = std::filesystem::path(SPRINTWAY_ASSETS_DIR) / "resources/Sounds";
    std::vector<std::string> expected = ClipFilesIn(sounds);
    for (auto& n : ClipFilesIn(sounds / "NonLanguage"))
        expected.push_back(n);
    ASSERT_FALSE(expected.empty());

    for (int run = 0; run < 2; ++run) {  // a second program in the same process starts afresh
        RegisterGame();                  // registering again must not preload twice
        Game game;
        ASSERT_TRUE(game.started_);
        EXPECT_EQ(CatalogueNames(), expected);
        EXPECT_EQ(Objects::FindAll("__AUDIO__", true).size(), 1u);
        SceneObject* holder = Objects::Find("__AUDIO__");
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(AudioController::instance.Get(), holder->GetBehaviour<AudioController>());
        game.Frames(120);
        EXPECT_TRUE(game.started.empty()) << "the pool is loaded, not asked to play";
        EXPECT_EQ(game.Listed(), 0u);
        EXPECT_TRUE(game.errors.empty());
    }
}

TEST(AudioPool, AChainedSoundStartsOnItsFirstFrameAndRemovesItselfWhenItsClipEnds) {
    Game game;
    AudioHandler* h = AudioController::Play("coin_pickup")->Loop(false)->Group(StreamGroup::FX);
    ASSERT_NE(h, nullptr);
    int completions = 0;
    h->OnSoundCompleted.Connect([&](AudioHandler* done) { completions += done == h; });
    EXPECT_EQ(h->Object().Name(), "__SOUND[coin_pickup]");
    EXPECT_EQ(h->curStreamGroup, StreamGroup::FX);
    EXPECT_NEAR(float(*h), 0.3f, 1e-3f);
    EXPECT_EQ(game.Listed(), 1u);
    EXPECT_TRUE(game.started.empty()) << "nothing plays before the handler's first frame";
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin_pickup"));

    Ref<AudioHandler> ref = h;
    game.Frames(1);
    EXPECT_EQ(game.started, std::vector<std::string>{"coin_pickup"});
    EXPECT_TRUE(AudioController::IsSoundPlaying("coin_pickup"));
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin"));

    int heard = 0;
    while (game.Hears("coin_pickup") && heard < 600)
        game.Frames(1), ++heard;
    EXPECT_NEAR(heard, 18, 1) << "0.3 s of sound, not cut short";
    if (ref) game.Frames(1);
    EXPECT_FALSE(ref) << "gone within a frame of the sound's end";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(game.Listed(), 0u);
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin_pickup"));
    EXPECT_EQ(Objects::FindIncludingInactive("__SOUND[coin_pickup]"), nullptr);
    game.Frames(60);
    EXPECT_EQ(game.started.size(), 1u) << "played once";
}

TEST(AudioPool, NamesMustMatchAClipWhole) {
    Game game;
    for (const char* name :
         {"coin", "coin_pickup ", "Coin_Pickup", "music", "", "NonLanguage/button_click"}) {
        SCOPED_TRACE(name);
        game.errors.clear();
        EXPECT_EQ(AudioController::Play(name), nullptr);
        EXPECT_EQ(game.errors, std::vector<std::string>{std::string("ЗВУК НЕ НАЙДЕН ") + name});
        EXPECT_EQ(Objects::FindIncludingInactive(std::string("__SOUND[") + name + "]"), nullptr);
    }
    game.Frames(2);
    EXPECT_EQ(game.Listed(), 0u);
    EXPECT_TRUE(game.started.empty());
    EXPECT_NE(AudioController::Play("button_click"), nullptr)
        << "the second folder's clips by their own name";
}

class AudioPoolTimeScale : public ::testing::TestWithParam<float> {};

TEST_P(AudioPoolTimeScale, ASoundPlaysItsWholeLengthWhateverTheTimeScale) {
    Game game;
    Time::SetScale(GetParam());
    Ref<AudioHandler> ref = AudioController::Play("hit_obstacle");
    game.Frames(1);
    int heard = 0;
    while (game.Hears("hit_obstacle") && heard < 600)
        game.Frames(1), ++heard;
    EXPECT_NEAR(heard, 27, 1) << "0.45 s of real time";
    if (ref) game.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(game.Listed(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, AudioPoolTimeScale, ::testing::Values(1.0f, 0.0f, 0.5f, 2.0f));

TEST(AudioPool, StopSoundStopsEveryHandlerOfThatClipAtOnce) {
    Game game;
    Ref<AudioHandler> a = AudioController::Play("coin_pickup")->Loop(true);
    Ref<AudioHandler> b = AudioController::Play("coin_pickup")->Loop(true);
    Ref<AudioHandler> other = AudioController::Play("hit_obstacle")->Loop(true);
    game.Frames(1);
    ASSERT_EQ(game.Mixer().VoiceCount(), 3u);

    EXPECT_EQ(AudioController::StopSound("coin"), 0);
    EXPECT_EQ(AudioController::StopSound("coin_pickup"), 2);
    EXPECT_FALSE(game.Hears("coin_pickup"));
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(game.Listed(), 1u);
    EXPECT_EQ(AudioController::StopSound("coin_pickup"), 0);
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin_pickup"));

    game.Frames(120);
    EXPECT_TRUE(other) << "a looping sound stays until stopped";
    EXPECT_TRUE(AudioController::IsSoundPlaying("hit_obstacle"));

    // Stopped before its first frame: never heard.
    AudioController::Play("jump_hop");
    EXPECT_EQ(AudioController::StopSound("jump_hop"), 1);
    game.Frames(2);
    EXPECT_EQ(std::count(game.started.begin(), game.started.end(), "jump_hop"), 0);
}

class AudioPoolRelease : public ::testing::TestWithParam<bool> {};

TEST_P(AudioPoolRelease, GroupsStopApartAndReleaseStopsEverythingMusicIncluded) {
    Game game;
    AudioController::Play("coin_pickup")->Loop(true);
    AudioController::Play("shield_up")->Loop(true)->Group(StreamGroup::FX);
    AudioController::Play("purchase_ding")->Loop(true)->Group(StreamGroup::VOICE);
    AudioController::Play("music_run_loop")->Loop(true)->Group(StreamGroup::MUSIC);
    game.Frames(1);
    ASSERT_EQ(game.Mixer().VoiceCount(), 4u);

    AudioController::Release(StreamGroup::VOICE);
    EXPECT_FALSE(game.Hears("purchase_ding"));
    EXPECT_EQ(game.Mixer().VoiceCount(), 3u);
    EXPECT_EQ(game.Listed(), 3u);

    AudioController::Release(/*leave_music=*/GetParam());
    EXPECT_EQ(game.Mixer().VoiceCount(), 0u);
    EXPECT_EQ(game.Listed(), 0u);
    EXPECT_FALSE(AudioController::IsSoundPlaying("music_run_loop"));
    game.Frames(1);
    EXPECT_EQ(Objects::FindByNamePart("__SOUND[", true), nullptr);
    EXPECT_NE(Objects::Find("__AUDIO__"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LeaveMusic, AudioPoolRelease, ::testing::Bool());

TEST(AudioPool, LoopingChangedWhilePlayingDecidesWhenTheSoundEnds) {
    Game game;
    Ref<AudioHandler> looped = AudioController::Play("coin_pickup")->Loop(true);
    Ref<AudioHandler> unlooped = AudioController::Play("bomb_blast");
    game.Frames(1);
    unlooped->Loop(true);
    game.Frames(120);  // both clips are shorter than this
    ASSERT_TRUE(looped);
    ASSERT_TRUE(unlooped);
    EXPECT_TRUE(AudioController::IsSoundPlaying("coin_pickup"));
    EXPECT_TRUE(AudioController::IsSoundPlaying("bomb_blast"));

    looped->Loop(false);
    int frames = 0;
    while (looped && frames < 600)
        game.Frames(1), ++frames;
    EXPECT_LE(frames, 19) << "ends with the pass it is in";
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin_pickup"));
    EXPECT_EQ(game.Listed(), 1u);
    EXPECT_EQ(AudioController::StopSound("bomb_blast"), 1);
}

TEST(AudioPool, StartingInTheChainPlaysAtOnceAndOnlyOnce) {
    Game game;
    int completions = 0;
    AudioHandler* h = AudioController::Play("button_click")->Group(StreamGroup::FX)->Start();
    h->OnSoundCompleted.Connect([&](AudioHandler*) { ++completions; });
    EXPECT_EQ(h->Start(), h);
    EXPECT_EQ(game.started, std::vector<std::string>{"button_click"}) << "before any frame";
    EXPECT_TRUE(AudioController::IsSoundPlaying("button_click"));
    game.Frames(10);
    EXPECT_EQ(game.started.size(), 1u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(game.Listed(), 0u);
}

TEST(AudioPool, SoundsEndWithTheirSceneAndTheNextSceneCanPlayAgain) {
    Game game;
    Ref<AudioHandler> music = AudioController::Play("music_run_loop")->Loop(true)->Group(StreamGroup::MUSIC);
    AudioController::Play("coin_pickup");
    game.Frames(1);
    ASSERT_EQ(game.Mixer().VoiceCount(), 2u);

    game.engine.RequestScene("Quiet");
    game.Frames(1);
    EXPECT_FALSE(music);
    EXPECT_FALSE(AudioController::instance);
    EXPECT_EQ(game.Mixer().VoiceCount(), 0u);
    EXPECT_EQ(game.Listed(), 0u);
    EXPECT_EQ(AudioController::StopSound("music_run_loop"), 0);
    EXPECT_FALSE(AudioController::IsSoundPlaying("music_run_loop"));
    AudioController::Release(StreamGroup::MUSIC);

    Ref<AudioHandler> again = AudioController::Play("coin_pickup");
    ASSERT_TRUE(again);
    EXPECT_TRUE(AudioController::instance) << "a holder in the new scene";
    EXPECT_NE(Objects::Find("__AUDIO__"), nullptr);
    game.Frames(1);
    EXPECT_TRUE(AudioController::IsSoundPlaying("coin_pickup"));
    game.Frames(30);
    EXPECT_FALSE(again) << "removed when done, as in the first scene";
    EXPECT_EQ(game.Listed(), 0u);
    EXPECT_TRUE(game.errors.empty());
}

TEST(AudioPool, AnEngineEndingMidSoundLeavesNothingBehind) {
    {
        Game first;
        AudioController::Play("music_run_loop")->Loop(true);
        AudioController::Play("coin_pickup");
        first.Frames(3);
    }
    EXPECT_TRUE(AudioController::list_srcClips.empty());
    EXPECT_TRUE(AudioController::list_CurClips.empty());
    EXPECT_FALSE(AudioController::instance);
    Game second;
    ASSERT_NE(AudioController::Play("coin_pickup"), nullptr);
    second.Frames(1);
    EXPECT_TRUE(AudioController::IsSoundPlaying("coin_pickup"));
}

TEST(AudioPool, AClipInBothFoldersIsListedTwiceAndTheFirstFolderWins) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("audio-pool-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "resources/Sounds/NonLanguage");
    std::ofstream(root / "scenes/Empty.json") << R"({"objects": []})";
    std::ofstream(root / "resources/Sounds/beep.sound")
        << R"({"length": 0.2, "voices": [{"wave": "sine", "from": 440}]})";
    std::ofstream(root / "resources/Sounds/NonLanguage/beep.sound")
        << R"({"length": 0.5, "voices": [{"wave": "sine", "from": 880}]})";
    {
        Game game(root, "Empty");
        ASSERT_TRUE(game.started_);
        ASSERT_EQ(CatalogueNames(), (std::vector<std::string>{"beep", "beep"}));
        EXPECT_EQ(AudioController::list_srcClips[0]->Path(), "Sounds/beep");
        EXPECT_EQ(AudioController::list_srcClips[1]->Path(), "Sounds/NonLanguage/beep");
        AudioHandler* h = AudioController::Play("beep");
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->Clip(), AudioController::list_srcClips[0]);
        EXPECT_NEAR(float(*h), 0.2f, 1e-3f);
    }
    fs::remove_all(root);
}
