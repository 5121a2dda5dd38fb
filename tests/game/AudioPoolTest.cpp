// The sound pool through the real engine and the real clips: the start-up preload, sounds found by
// exact name, handlers that remove themselves when their clip has played, and stopping by name, by
// group or all at once, across time scales and scene switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/Register.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioHandler.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using Qesk::AudioController;
using Qesk::AudioHandler;
using Qesk::StreamGroup;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// The real resources beside a scene with nothing that sounds, so only the pool makes sound.
GameOptions Quiet() {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    return options;
}

// Whether a voice of that clip is sounding now.
bool Hears(GameHarness& game, const std::string& clip) {
    // Asks the mixer rather than the pool, so a handler that is listed but has not started yet
    // does not count as heard.
    for (auto& v : game.Mixer().Voices())
        if (v.start.clip->Name() == clip) return true;
    return false;
}

// Counts handlers, not voices: one waiting for its first frame is already in the list, which is
// why a fresh Play gives 1 while nothing sounds.
size_t Listed() {
    return AudioController::list_CurClips.size();
}

// Looks at one folder without going down into subfolders, so NonLanguage needs its own call.
// Directory order is unspecified; sorting gives a fixed order to compare the catalogue with.
std::vector<std::string> ClipFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".sound")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Names stay in catalogue order and duplicates are kept, so comparisons check the order of loading
// as well as the contents.
std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names;
    for (auto* clip : AudioController::list_srcClips)
        names.push_back(clip->Name());
    return names;
}

}  // namespace

TEST(AudioPool, PreloadsBothFoldersAfterTheFirstSceneAndPlaysNothing) {
    const std::filesystem::path sounds = std::filesystem::path(SPRINTWAY_ASSETS_DIR) / "resources/Sounds";
    // The expected order is the Sounds folder first, then NonLanguage, sorted within each and not
    // across both. Sorting the joined list would break the comparison.
    std::vector<std::string> expected = ClipFilesIn(sounds);
    for (auto& n : ClipFilesIn(sounds / "NonLanguage"))
        expected.push_back(n);
    ASSERT_FALSE(expected.empty());

    for (int run = 0; run < 2; ++run) {  // a second program in the same process starts afresh
        RegisterGame();                  // registering again must not preload twice
        // The harness lives inside the loop body, so the first engine is gone before the second
        // run registers and starts.
        GameHarness game(Quiet());
        ASSERT_TRUE(game.Start("Empty"));
        EXPECT_EQ(CatalogueNames(), expected);
        EXPECT_EQ(Objects::FindAll("__AUDIO__", true).size(), 1u);
        SceneObject* holder = Objects::Find("__AUDIO__");
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(AudioController::instance.Get(), holder->GetBehaviour<AudioController>());
        game.Step(120);
        EXPECT_TRUE(game.ClipsStarted().empty()) << "the pool is loaded, not asked to play";
        EXPECT_EQ(Listed(), 0u);
        EXPECT_TRUE(game.Errors().empty());
    }
}

TEST(AudioPool, AChainedSoundStartsOnItsFirstFrameAndRemovesItselfWhenItsClipEnds) {
    GameHarness game(Quiet());
    ASSERT_TRUE(game.Start("Empty"));
    // Loop and Group return the handler, so the whole chain is applied before the first frame,
    // when the sound starts.
    AudioHandler* h = AudioController::Play("coin_pickup")->Loop(false)->Group(StreamGroup::FX);
    ASSERT_NE(h, nullptr);
    int completions = 0;
    // Adds 1 when the handler passed in is this very one and 0 otherwise, so a completion reported
    // for another handler would leave the count short.
    h->OnSoundCompleted.Connect([&](AudioHandler* done) { completions += done == h; });
    EXPECT_EQ(h->Object().Name(), "__SOUND[coin_pickup]");
    EXPECT_EQ(h->curStreamGroup, StreamGroup::FX);
    // Converting a handler to float gives the length of its clip in seconds.
    EXPECT_NEAR(float(*h), 0.3f, 1e-3f);
    EXPECT_EQ(Listed(), 1u);
    EXPECT_TRUE(game.ClipsStarted().empty()) << "nothing plays before the handler's first frame";
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin_pickup"));

    // The handler destroys itself, after which the plain pointer must not be used. The Ref turns
    // false at that point and is what the checks below rely on.
    Ref<AudioHandler> ref = h;
    game.Step(1);
    EXPECT_EQ(game.ClipsStarted(), std::vector<std::string>{"coin_pickup"});
    EXPECT_TRUE(AudioController::IsSoundPlaying("coin_pickup"));
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin"));

    int heard = 0;
    // Counts the frames in which the clip is heard: 0.3 s at 60 frames a second is 18. The cap of
    // 600 turns a sound that never ends into a failed check instead of a hang.
    while (Hears(game, "coin_pickup") && heard < 600)
        game.Step(1), ++heard;
    EXPECT_NEAR(heard, 18, 1) << "0.3 s of sound, not cut short";
    // The handler may go in the frame where the voice ends or in the next one, so one more step is
    // allowed, but no more.
    if (ref) game.Step(1);
    EXPECT_FALSE(ref) << "gone within a frame of the sound's end";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Listed(), 0u);
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin_pickup"));
    EXPECT_EQ(Objects::FindIncludingInactive("__SOUND[coin_pickup]"), nullptr);
    game.Step(60);
    EXPECT_EQ(game.ClipsStarted().size(), 1u) << "played once";
}

TEST(AudioPool, NamesMustMatchAClipWhole) {
    GameHarness game(Quiet());
    ASSERT_TRUE(game.Start("Empty"));
    // Near misses of real clips: a bare prefix, a trailing space, different case, the empty name
    // and a path with its folder. Each must give null, exactly one error and no sound object.
    for (const char* name :
         {"coin", "coin_pickup ", "Coin_Pickup", "music", "", "NonLanguage/button_click"}) {
        SCOPED_TRACE(name);
        game.log.Clear();
        EXPECT_EQ(AudioController::Play(name), nullptr);
        EXPECT_EQ(game.Errors(), std::vector<std::string>{std::string("ЗВУК НЕ НАЙДЕН ") + name});
        EXPECT_EQ(Objects::FindIncludingInactive(std::string("__SOUND[") + name + "]"), nullptr);
    }
    game.Step(2);
    EXPECT_EQ(Listed(), 0u);
    EXPECT_TRUE(game.ClipsStarted().empty());
    EXPECT_NE(AudioController::Play("button_click"), nullptr)
        << "the second folder's clips by their own name";
}

class AudioPoolTimeScale : public ::testing::TestWithParam<float> {};

// The handler has to measure real time. The clip lasts 0.45 s, 27 frames; counted in scaled time
// it would be cut after about 14 frames at scale 2, run for 54 at 0.5, and never finish at 0.
TEST_P(AudioPoolTimeScale, ASoundPlaysItsWholeLengthWhateverTheTimeScale) {
    GameHarness game(Quiet());
    ASSERT_TRUE(game.Start("Empty"));
    Time::SetScale(GetParam());
    Ref<AudioHandler> ref = AudioController::Play("hit_obstacle");
    game.Step(1);
    int heard = 0;
    while (Hears(game, "hit_obstacle") && heard < 600)
        game.Step(1), ++heard;
    EXPECT_NEAR(heard, 27, 1) << "0.45 s of real time";
    if (ref) game.Step(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Listed(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, AudioPoolTimeScale, ::testing::Values(1.0f, 0.0f, 0.5f, 2.0f));

// StopSound returns how many handlers it stopped. The Refs are checked without stepping a frame,
// so the handlers must be gone by the time the call returns.
TEST(AudioPool, StopSoundStopsEveryHandlerOfThatClipAtOnce) {
    GameHarness game(Quiet());
    ASSERT_TRUE(game.Start("Empty"));
    Ref<AudioHandler> a = AudioController::Play("coin_pickup")->Loop(true);
    Ref<AudioHandler> b = AudioController::Play("coin_pickup")->Loop(true);
    Ref<AudioHandler> other = AudioController::Play("hit_obstacle")->Loop(true);
    game.Step(1);
    ASSERT_EQ(game.Mixer().VoiceCount(), 3u);

    EXPECT_EQ(AudioController::StopSound("coin"), 0);
    EXPECT_EQ(AudioController::StopSound("coin_pickup"), 2);
    EXPECT_FALSE(Hears(game, "coin_pickup"));
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(Listed(), 1u);
    EXPECT_EQ(AudioController::StopSound("coin_pickup"), 0);
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin_pickup"));

    // 120 frames is more than four times the 27 frames of hit_obstacle, so the handler has been
    // through several passes.
    game.Step(120);
    EXPECT_TRUE(other) << "a looping sound stays until stopped";
    EXPECT_TRUE(AudioController::IsSoundPlaying("hit_obstacle"));

    // Stopped before its first frame: never heard.
    AudioController::Play("jump_hop");
    // A handler that has not sounded yet is still found and counted, so the result is 1 although
    // IsSoundPlaying would say false for it.
    EXPECT_EQ(AudioController::StopSound("jump_hop"), 1);
    game.Step(2);
    EXPECT_EQ(std::count(game.ClipsStarted().begin(), game.ClipsStarted().end(), "jump_hop"), 0);
}

class AudioPoolRelease : public ::testing::TestWithParam<bool> {};

// Runs with both values of leave_music and expects the same from each: no voices and an empty
// list, with the looping music stopped too.
TEST_P(AudioPoolRelease, GroupsStopApartAndReleaseStopsEverythingMusicIncluded) {
    GameHarness game(Quiet());
    ASSERT_TRUE(game.Start("Empty"));
    // This one is given no group, and it must survive the release of VOICE: four voices become
    // three.
    AudioController::Play("coin_pickup")->Loop(true);
    AudioController::Play("shield_up")->Loop(true)->Group(StreamGroup::FX);
    AudioController::Play("purchase_ding")->Loop(true)->Group(StreamGroup::VOICE);
    AudioController::Play("music_run_loop")->Loop(true)->Group(StreamGroup::MUSIC);
    game.Step(1);
    ASSERT_EQ(game.Mixer().VoiceCount(), 4u);

    AudioController::Release(StreamGroup::VOICE);
    EXPECT_FALSE(Hears(game, "purchase_ding"));
    EXPECT_EQ(game.Mixer().VoiceCount(), 3u);
    EXPECT_EQ(Listed(), 3u);

    AudioController::Release(/*leave_music=*/GetParam());
    EXPECT_EQ(game.Mixer().VoiceCount(), 0u);
    EXPECT_EQ(Listed(), 0u);
    EXPECT_FALSE(AudioController::IsSoundPlaying("music_run_loop"));
    // A frame is stepped before the search, which also covers inactive objects. The sound objects
    // are gone while their holder stays for later sounds.
    game.Step(1);
    EXPECT_EQ(Objects::FindByNamePart("__SOUND[", true), nullptr);
    EXPECT_NE(Objects::Find("__AUDIO__"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LeaveMusic, AudioPoolRelease, ::testing::Bool());

TEST(AudioPool, LoopingChangedWhilePlayingDecidesWhenTheSoundEnds) {
    GameHarness game(Quiet());
    ASSERT_TRUE(game.Start("Empty"));
    Ref<AudioHandler> looped = AudioController::Play("coin_pickup")->Loop(true);
    Ref<AudioHandler> unlooped = AudioController::Play("bomb_blast");
    game.Step(1);
    // Set one frame into the clip, before its end, so the handler must look at the loop flag as it
    // plays and not just when it starts.
    unlooped->Loop(true);
    game.Step(120);  // both clips are shorter than this
    ASSERT_TRUE(looped);
    ASSERT_TRUE(unlooped);
    EXPECT_TRUE(AudioController::IsSoundPlaying("coin_pickup"));
    EXPECT_TRUE(AudioController::IsSoundPlaying("bomb_blast"));

    looped->Loop(false);
    int frames = 0;
    while (looped && frames < 600)
        game.Step(1), ++frames;
    // At most one whole pass of coin_pickup is left, 18 frames, plus one frame for the handler to
    // remove itself: 19.
    EXPECT_LE(frames, 19) << "ends with the pass it is in";
    EXPECT_FALSE(AudioController::IsSoundPlaying("coin_pickup"));
    EXPECT_EQ(Listed(), 1u);
    EXPECT_EQ(AudioController::StopSound("bomb_blast"), 1);
}

TEST(AudioPool, StartingInTheChainPlaysAtOnceAndOnlyOnce) {
    GameHarness game(Quiet());
    ASSERT_TRUE(game.Start("Empty"));
    int completions = 0;
    // Start in the chain plays straight away instead of waiting for the first frame. Connecting
    // afterwards is still in time, since completion comes in a later frame. The second Start
    // returns the same handler and does not play the clip again.
    AudioHandler* h = AudioController::Play("button_click")->Group(StreamGroup::FX)->Start();
    h->OnSoundCompleted.Connect([&](AudioHandler*) { ++completions; });
    EXPECT_EQ(h->Start(), h);
    EXPECT_EQ(game.ClipsStarted(), std::vector<std::string>{"button_click"}) << "before any frame";
    EXPECT_TRUE(AudioController::IsSoundPlaying("button_click"));
    game.Step(10);
    EXPECT_EQ(game.ClipsStarted().size(), 1u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Listed(), 0u);
}

TEST(AudioPool, SoundsEndWithTheirSceneAndTheNextSceneCanPlayAgain) {
    GameHarness game(Quiet());
    ASSERT_TRUE(game.Start("Empty"));
    Ref<AudioHandler> music = AudioController::Play("music_run_loop")->Loop(true)->Group(StreamGroup::MUSIC);
    AudioController::Play("coin_pickup");
    game.Step(1);
    ASSERT_EQ(game.Mixer().VoiceCount(), 2u);

    game.engine.RequestScene("Empty");
    // The requested scene is switched to during this step. The holder and its handlers go with the
    // old scene, even the looping music.
    game.Step(1);
    EXPECT_FALSE(music);
    EXPECT_FALSE(AudioController::instance);
    EXPECT_EQ(game.Mixer().VoiceCount(), 0u);
    EXPECT_EQ(Listed(), 0u);
    // With no holder left, these calls must still work: stopping finds 0, the query says false and
    // the release has nothing to do.
    EXPECT_EQ(AudioController::StopSound("music_run_loop"), 0);
    EXPECT_FALSE(AudioController::IsSoundPlaying("music_run_loop"));
    AudioController::Release(StreamGroup::MUSIC);

    // Playing without a holder makes a new one in the current scene, so callers need not set the
    // pool up again.
    Ref<AudioHandler> again = AudioController::Play("coin_pickup");
    ASSERT_TRUE(again);
    EXPECT_TRUE(AudioController::instance) << "a holder in the new scene";
    EXPECT_NE(Objects::Find("__AUDIO__"), nullptr);
    game.Step(1);
    EXPECT_TRUE(AudioController::IsSoundPlaying("coin_pickup"));
    // 30 frames leave room for the 18 of the clip and the removal after it.
    game.Step(30);
    EXPECT_FALSE(again) << "removed when done, as in the first scene";
    EXPECT_EQ(Listed(), 0u);
    EXPECT_TRUE(game.Errors().empty());
}

TEST(AudioPool, AnEngineEndingMidSoundLeavesNothingBehind) {
    {
        // The inner scope destroys the engine while both sounds are still playing. The pool's
        // lists and instance are static and outlive it, so they must be emptied with it or the
        // second engine would start with clips and handlers of the first.
        GameHarness first(Quiet());
        ASSERT_TRUE(first.Start("Empty"));
        AudioController::Play("music_run_loop")->Loop(true);
        AudioController::Play("coin_pickup");
        first.Step(3);
    }
    EXPECT_TRUE(AudioController::list_srcClips.empty());
    EXPECT_TRUE(AudioController::list_CurClips.empty());
    EXPECT_FALSE(AudioController::instance);
    GameHarness second(Quiet());
    ASSERT_TRUE(second.Start("Empty"));
    ASSERT_NE(AudioController::Play("coin_pickup"), nullptr);
    second.Step(1);
    EXPECT_TRUE(AudioController::IsSoundPlaying("coin_pickup"));
}

TEST(AudioPool, AClipInBothFoldersIsListedTwiceAndTheFirstFolderWins) {
    GameOptions options;
    // This fixture has a clip named beep in both folders, so the catalogue keeps two entries with
    // the same name.
    options.assets = testing_support::FixtureAssets("sounds");
    GameHarness game(options);
    ASSERT_TRUE(game.Start("Empty"));
    ASSERT_EQ(CatalogueNames(), (std::vector<std::string>{"beep", "beep"}));
    EXPECT_EQ(AudioController::list_srcClips[0]->Path(), "Sounds/beep");
    EXPECT_EQ(AudioController::list_srcClips[1]->Path(), "Sounds/NonLanguage/beep");
    AudioHandler* h = AudioController::Play("beep");
    ASSERT_NE(h, nullptr);
    // The names are equal, so the clip pointer is what tells the two apart. Play takes the first
    // match, the one from Sounds.
    EXPECT_EQ(h->Clip(), AudioController::list_srcClips[0]);
    EXPECT_NEAR(float(*h), 0.2f, 1e-3f);
}
