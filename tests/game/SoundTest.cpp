// Sound effects by kind and the background music through the real engine and the real clips: each kind's
// clip, music kept out of the effects, the varying slide, the rising run of candies, the mix, the sound
// switch silencing everything, the music moving on when a track ends, and the sounds of clicks,
// purchases, the roll, a power-up running out and the game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "game/audio/SoundEffectsController.h"
#include "game/audio/SoundMusicController.h"
#include "game/audio/UiSounds.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/flow/Controller.h"
#include "game/state/StaticParams.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"
#include "platform/store/StoredValues.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// The first test compares these kinds pair by pair, so a kind left out here is neither played nor
// checked for sharing a clip with another.
constexpr AuType kKinds[] = {AuType::coin,  AuType::bomb,   AuType::hit,   AuType::getitem,
                             AuType::slide, AuType::magnet, AuType::score, AuType::shield};

// Music is told apart by name alone: a clip with "music" anywhere in its name counts as a track in
// all the tests below.
bool IsMusic(const std::string& name) {
    return name.find("music") != std::string::npos;
}

void StartGameScene(GameHarness& game) {
    ASSERT_TRUE(game.Start("Game_Runner"));
    ASSERT_TRUE(game.StepUntil(
        [] { return Controller::instance && !Controller::instance->goPanelLoading->ActiveSelf(); }, 600));
    ASSERT_TRUE(game.StepUntilFadedIn());
}

// The music as the lead will place it: a source that does not start by itself, and the behaviour.
SoundMusicController* AddMusic(GameHarness& game, bool sourceLoops = false) {
    SceneObject* o = game.engine.CreateObject("Music");
    auto* source = o->AddBehaviour<AudioSource>();
    // Switched off before the music behaviour is added, so a track that sounds was started by that
    // behaviour and not by the source itself.
    source->SetPlayOnCreate(false);
    source->SetLoop(sourceLoops);
    return o->AddBehaviour<SoundMusicController>();
}

// The music voices sounding now.
std::vector<std::string> MusicHeard(GameHarness& game) {
    std::vector<std::string> names;
    // This is a snapshot of what plays now, whereas ClipsStarted is a growing history; the tests
    // use the first to prove silence and the second to count starts.
    for (auto& v : game.Mixer().Voices())
        if (IsMusic(v.start.clip->Name())) names.push_back(v.start.clip->Name());
    return names;
}

float Rms(const AudioClip& clip) {
    double sum = 0;
    for (float s : clip.Samples())
        sum += double(s) * s;
    // The sum is kept in double because a long track adds up very many small squares. The floor of
    // 1 makes a clip without samples give 0 instead of dividing by zero. Samples 0.5 and -0.5 give
    // sqrt(0.5 / 2) = 0.5.
    return float(std::sqrt(sum / double(std::max<size_t>(1, clip.Samples().size()))));
}

}  // namespace

TEST(Sound, EachKindPlaysItsOwnClipAndNeverAMusicTrack) {
    GameHarness game;
    StartGameScene(game);
    ASSERT_FALSE(SoundEffectsController::list_sound_effects.empty());
    for (AuType kind : kKinds) {
        SCOPED_TRACE(AuTypeName(kind));
        size_t before = game.ClipsStarted().size();
        SoundEffectsController::Play_ByType(kind);
        // Fatal on purpose: if nothing had started, back() below would return the clip of the kind
        // before, or read an empty list.
        ASSERT_EQ(game.ClipsStarted().size(), before + 1) << "one effect a call";
        const std::string& clip = game.ClipsStarted().back();
        EXPECT_NE(clip.find(AuTypeName(kind)), std::string::npos) << clip;
        EXPECT_FALSE(IsMusic(clip)) << clip;
        // No clip answers to two kinds, or one kind would play another's sound.
        for (AuType other : kKinds)
            if (other != kind) {
                EXPECT_EQ(clip.find(AuTypeName(other)), std::string::npos) << clip;
            }
        const auto& v = game.Mixer().Voices().back();
        // The mix test further down multiplies the effects by this same half volume, so the two
        // numbers must change together.
        EXPECT_FLOAT_EQ(v.start.volume, 0.5f);
        EXPECT_EQ(v.start.position, glm::vec3(0));
    }
    for (AudioClip* clip : SoundEffectsController::list_sound_effects)
        EXPECT_FALSE(IsMusic(clip->Name())) << clip->Name();
    size_t before = game.ClipsStarted().size();
    // Both lookups by name get a word that matches tracks, and the unchanged count shows that
    // neither started one.
    SoundEffectsController::Play_By_Name("music");
    SoundEffectsController::Play_Random_By_Name("music");
    EXPECT_EQ(game.ClipsStarted().size(), before) << "a music track is no effect";
}

TEST(Sound, SlideVariesAmongAllItsClips) {
    GameHarness game;
    StartGameScene(game);
    std::set<std::string> slides;
    // The expected set is built from the loaded effects, so a slide clip added later is covered
    // without a change here.
    for (AudioClip* clip : SoundEffectsController::list_sound_effects)
        if (clip->Name().find("slide") != std::string::npos) slides.insert(clip->Name());
    ASSERT_GE(slides.size(), 3u);
    std::set<std::string> heard;
    // Enough draws to hear them all: with three clips picked evenly, a given one is missed with a
    // chance of (2/3)^60, about 3 in 10^11. With ten clips it would be 0.9^60, about 0.2 percent,
    // so a much larger set needs more draws.
    for (int i = 0; i < 60; ++i) {
        SoundEffectsController::Play_ByType(AuType::slide);
        heard.insert(game.ClipsStarted().back());
    }
    // Equality works both ways: each slide clip was heard, and no clip of another kind was.
    EXPECT_EQ(heard, slides);
}

TEST(Sound, CandiesInARowClimbAndAPauseStartsTheRunAgain) {
    GameHarness game;
    StartGameScene(game);
    // Plays one coin and reads the pitch from the newest voice, so each call also moves the run
    // one step on.
    auto pitchOfNextCoin = [&] {
        SoundEffectsController::Play_ByType(AuType::coin);
        return game.Mixer().Voices().back().start.pitch;
    };
    std::vector<float> run;
    for (int i = 0; i < 6; ++i) {
        run.push_back(pitchOfNextCoin());
        // A gap of 0.2 seconds must still count as the same run, while the roughly 1.1 seconds
        // before the last coin must end it; the controller's pause limit has to lie between the
        // two.
        game.StepSeconds(0.2f);
    }
    EXPECT_FLOAT_EQ(run.front(), 1.0f);
    for (size_t i = 1; i < run.size(); ++i)
        EXPECT_GT(run[i], run[i - 1]) << "candy " << i << " of a row rises";
    // A long row tops out rather than climbing out of hearing.
    float top = 0;
    // These coins continue the six above without a break, so top ends as the pitch of the 46th
    // coin in one row.
    for (int i = 0; i < 40; ++i) {
        top = pitchOfNextCoin();
        game.StepSeconds(0.1f);
    }
    EXPECT_LE(top, 4.0f);
    game.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(pitchOfNextCoin(), 1.0f) << "after a pause the run starts again";
}

TEST(Sound, TheTracksAreLongAndTheEffectsSitAboveThem) {
    GameHarness game;
    StartGameScene(game);
    std::vector<AudioClip*> music, effects;
    // Read from the resources and not from the effects list, because that list holds no music. The
    // conditional picks the vector itself, so one push_back serves both.
    for (AudioClip* clip : Resources::Get().LoadAll<AudioClip>("Sounds"))
        (IsMusic(clip->Name()) ? music : effects).push_back(clip);
    ASSERT_GE(music.size(), 3u);
    // The loudest track sets the bar for each effect. If its level were 0.1, an effect would need
    // more than 0.25, since 0.5 * 0.25 = 0.125 = 1.25 * 0.1.
    float loudestMusic = 0;
    for (AudioClip* track : music) {
        EXPECT_GE(track->Length(), 60.0f) << track->Name();
        loudestMusic = std::max(loudestMusic, Rms(*track));
    }
    // Effects play at half volume, the music source at full.
    for (AudioClip* effect : effects)
        EXPECT_GT(0.5f * Rms(*effect), 1.25f * loudestMusic) << effect->Name();
}

TEST(Sound, TheSwitchSilencesEffectsAndMusicAndTheMusicReturnsWithANewTrack) {
    GameHarness game;
    StartGameScene(game);
    AddMusic(game);
    // Proves that the default is being tested: with a stored value left behind, the check for
    // sound on would say nothing about a first launch.
    ASSERT_FALSE(StoredValues::HasKey("isSound"));
    game.Step(2);
    EXPECT_TRUE(StaticParams::isSound) << "no stored switch means sound on";
    ASSERT_EQ(MusicHeard(game).size(), 1u);

    game.Click("ButtonSounds");
    // The stored number runs opposite to the flag: 1 means silent and 0 means sounding.
    EXPECT_EQ(StoredValues::GetInt("isSound"), 1);
    EXPECT_FALSE(StaticParams::isSound);
    game.Step();
    EXPECT_TRUE(MusicHeard(game).empty()) << "the track stops at once";
    // Counted after the click and a frame, so a clip started by switching off does not disturb the
    // comparison below.
    size_t before = game.ClipsStarted().size();
    for (AuType kind : kKinds)
        SoundEffectsController::Play_ByType(kind);
    // Gives the music behaviour thirty frames in which a restart would show up in the count.
    game.Step(30);
    EXPECT_EQ(game.ClipsStarted().size(), before) << "nothing sounds while the switch is off";

    game.Click("ButtonSounds");
    EXPECT_EQ(StoredValues::GetInt("isSound"), 0);
    EXPECT_TRUE(StaticParams::isSound);
    game.Step();
    ASSERT_EQ(MusicHeard(game).size(), 1u) << "the music is back on the next frame";
    // A playing time of at most two frames tells a fresh start from a track that was merely
    // resumed.
    EXPECT_LE(game.Mixer().Voices().back().time, 2 * GameHarness::kFrame) << "a new track, from its start";
    SoundEffectsController::Play_ByType(AuType::hit);
    // The two are the restarted track and the hit, which means that the click switching the sound
    // back on starts no clip.
    EXPECT_EQ(game.ClipsStarted().size(), before + 2);
}

TEST(Sound, MusicMovesToAnotherTrackWhenOneEnds) {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    GameHarness game(options);
    ASSERT_TRUE(game.Start("Empty"));
    // Even a source set to loop must end its track, or the music would never change.
    AddMusic(game, /*sourceLoops=*/true);
    // Lists the tracks started so far in order, repeats included, so its size counts starts and
    // its last entry is the current track.
    auto tracks = [&] {
        std::vector<std::string> started;
        for (const std::string& clip : game.ClipsStarted())
            if (IsMusic(clip)) started.push_back(clip);
        return started;
    };
    auto now = [&] { return game.engine.TimeData().realTime; };
    game.Step();
    ASSERT_EQ(tracks().size(), 1u);
    double startedAt = now();
    int silentFrames = 0;
    // Five starts mean four tracks played to their end, each of which is timed below.
    while (tracks().size() < 5) {
        ASSERT_LT(now(), 600.0) << "a track that never ends";
        // Taken before the step, so when a new track starts in this frame, before.back() still
        // names the one that just ended.
        std::vector<std::string> before = tracks();
        game.Step();
        ASSERT_LE(MusicHeard(game).size(), 1u) << "one track at a time";
        // Counts silent frames in a row and falls back to 0 as soon as a track sounds, so one
        // empty frame at a change passes and two do not.
        silentFrames = MusicHeard(game).empty() ? silentFrames + 1 : 0;
        EXPECT_LT(silentFrames, 2) << "no pause between tracks longer than a frame";
        if (tracks().size() > before.size()) {
            auto* ended = Resources::Get().Load<AudioClip>("Sounds/" + before.back());
            ASSERT_NE(ended, nullptr);
            EXPECT_NEAR(now() - startedAt, ended->Length(), 2 * GameHarness::kFrame)
                << before.back() << " played to its end";
            startedAt = now();
        }
    }
    std::vector<std::string> heard = tracks();
    // A repeat among the five is allowed; the test fails only if all of them are the same track.
    EXPECT_GT(std::set<std::string>(heard.begin(), heard.end()).size(), 1u) << "the tracks take turns";
}

TEST(Sound, TheActionsAroundTheRunEachSoundTheirOwnClip) {
    GameHarness game;
    ASSERT_TRUE(game.LoadToShop());
    // Runs the action and searches only the clips started since, so an earlier sound cannot
    // satisfy the check. Other clips may start as well; one match is enough.
    auto heard = [&](const std::string& part, const std::function<void()>& action) {
        const size_t before = game.ClipsStarted().size();
        action();
        const std::vector<std::string>& clips = game.ClipsStarted();
        return std::any_of(clips.begin() + long(before), clips.end(),
                           [&](const std::string& clip) { return clip.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(heard(UiSounds::kClick, [&] { game.Click("ButtonPrev_players"); }));  // on to player1
    game.StepSeconds(1.6f);
    // The failing attempt comes first, while the character is still unowned, so the same button
    // can then be tried with enough money.
    StoredValues::SetInt("money", 0);
    EXPECT_FALSE(heard(UiSounds::kPurchase, [&] { game.Click("ButtonBuy_players"); }))
        << "a purchase that fails is no purchase";
    StoredValues::SetInt("money", 100000);
    EXPECT_TRUE(heard(UiSounds::kPurchase, [&] { game.Click("ButtonBuy_players"); }));

    game.Click("ButtonPlay_players");
    game.StepSeconds(1);
    EXPECT_TRUE(heard(UiSounds::kRoll, [&] { game.TapKey(Key::Down); }));
    StoredValues::SetInt("CoinsX2", 1);
    EXPECT_TRUE(heard(UiSounds::kPowerUpEnd, [&] {
        game.engine.CreateObject("Doubler")->AddBehaviour<OnPlayerCoinsX2>();
        // The sound is expected when the power-up ends, so this wait has to outlast its whole life
        // at the stored value set above.
        game.StepSeconds(1.5f);
    }));
    EXPECT_TRUE(heard(UiSounds::kGameOver, [&] {
        StaticParams::isGameOver = true;
        Controller::instance->GameOver();
        game.StepSeconds(0.5f);
    }));
}
