/*
 * Plays audio sources and one-shot sounds through a null mixer, stepping the engine by hand and
 * checking what still plays after a set number of frames. The 0.25 s blip ends at frame 15, so
 * checks stand at 14 and 16, where rounding cannot decide them. Sources and the static Audio calls
 * meet at the mixer: a voice is there while a clip plays and gone once the clip ends or its source
 * goes inactive.
 */
#include <gtest/gtest.h>

#include "AudioTestEngine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60;

// Blip lasts 0.25 s: 15 frames at 60 per second.
AudioSource* MakeSource(audio_test::AudioEngine& t, const char* clip, bool loop) {
    SceneObject* o = t.engine.CreateObject("Speaker");
    auto* source = o->AddBehaviour<AudioSource>();
    source->SetClip(t.Clip(clip));
    source->SetLoop(loop);
    return source;
}

TEST(AudioSource, StopsByItselfAtTheEndOfAClipUnlessLooping) {
    audio_test::AudioEngine t;
    AudioSource* once = MakeSource(t, "Sounds/Blip", false);
    AudioSource* looped = MakeSource(t, "Sounds/Blip", true);
    once->Play();
    looped->Play();
    t.Frames(14);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_NEAR(once->Time(), 14 * kFrame, 1e-4f);
    t.Frames(2);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->Time(), 0);

    // Now 76 frames, 1.267 s: five whole rounds of 0.25 s and 0.017 s into the sixth. The other
    // source has ended, so one voice is left.
    t.Frames(60);  // a second: four times round
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->Time(), std::fmod(76 * kFrame, 0.25f), 1e-3f);
    EXPECT_EQ(t.Mixer().VoiceCount(), 1u);

    // Looping turned off mid-play: it ends at the end of the current round.
    looped->SetLoop(false);
    // From 0.017 s into the round, 15 frames or 0.25 s go just past its end.
    t.Frames(15);
    EXPECT_FALSE(looped->IsPlaying());
}

TEST(AudioSource, StopPlayAndPause) {
    audio_test::AudioEngine t;
    AudioSource* s = MakeSource(t, "Sounds/Blip", false);
    s->Play();
    t.Frames(6);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    t.Frames(3);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0) << "play starts over";
    // 10 and then 14 frames make 0.4 s, longer than the clip; it plays on because the second Play
    // went back to 0.
    t.Frames(10);
    s->Play();  // again while playing: from the start
    t.Frames(14);
    EXPECT_TRUE(s->IsPlaying()) << "restarted, so 14 frames in it is still going";

    s->Pause();
    // 14 frames in, at 0.233 s. The 100 frames of the pause must not count, and 2 more after
    // UnPause, 0.267 s, finish the clip.
    float at = s->Time();
    t.Frames(100);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    EXPECT_EQ(s->Time(), at);
    s->UnPause();
    t.Frames(2);
    EXPECT_FALSE(s->IsPlaying()) << "the last frame of the clip played after the pause";
    EXPECT_EQ(t.Mixer().VoiceCount(), 0u);
}

TEST(AudioSource, RunsOnRealTimeWhateverTheTimeScale) {
    audio_test::AudioEngine t;
    AudioSource* s = MakeSource(t, "Sounds/Blip", false);
    // Stops game time altogether, so the source can end by real time alone.
    Time::SetScale(0);
    s->Play();
    t.Frames(16);
    EXPECT_EQ(Time::GameTime(), 0);
    EXPECT_FALSE(s->IsPlaying());
    Time::SetScale(1);

    // A long hitch of the host is real time passing too, though frame time is capped.
    s->Play();
    t.engine.Step(1.0f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(AudioSource, ComesFromSceneDataAndStopsWithItsObject) {
    audio_test::AudioEngine t;
    ASSERT_TRUE(t.engine.Start("Music")) << t.AllLog();
    auto* music = Objects::Find("Music")->GetBehaviour<AudioSource>();
    auto* quiet = Objects::Find("Quiet")->GetBehaviour<AudioSource>();
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_EQ(music->Clip()->Name(), "Tune");
    EXPECT_TRUE(music->IsPlaying()) << "plays on create";
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.4f);
    EXPECT_FALSE(quiet->IsPlaying());

    // Pitch 2 plays the 0.25 s blip in 0.125 s.
    quiet->Play();
    // 7 frames are 0.117 s, before the end at 0.125 s; 9 are 0.15 s, past it.
    t.Frames(7);
    EXPECT_TRUE(quiet->IsPlaying());
    t.Frames(2);
    EXPECT_FALSE(quiet->IsPlaying());

    music->Object().SetActive(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(t.Mixer().VoiceCount(), 0u);
    music->Object().SetActive(true);
    EXPECT_TRUE(music->IsPlaying()) << "enabled again, it plays again";
    music->Play();
    // The source was playing, so the voice count shows that destroying its object stops it,
    // without waiting for a frame.
    Objects::Destroy(&music->Object());
    EXPECT_EQ(t.Mixer().VoiceCount(), 0u);

    // An inactive source refuses to play, and says why.
    quiet->Object().SetActive(false);
    quiet->Play();
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_NE(t.AllLog().find("cannot play"), std::string::npos);
}

TEST(Audio, OneShotPlaysAtItsPointAndEnds) {
    audio_test::AudioEngine t;
    AudioSystem& audio = t.engine.System<AudioSystem>();
    std::vector<std::string> heard;
    // Connected before the first play so that no start is missed; the null clip at the end must
    // add nothing to the list.
    audio.VoiceStarted().Connect([&](const VoiceStart& v) { heard.push_back(v.clip->Name()); });

    AudioClip* blip = t.Clip("Sounds/Blip");
    VoiceId v = Audio::PlayClipAtPoint(blip, {1, 2, 3}, 0.5f);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(Audio::IsPlaying(v));
    const NullMixer::Voice* voice = t.Mixer().Find(v);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->start.positional);
    EXPECT_EQ(voice->start.position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(voice->start.volume, 0.5f);
    EXPECT_EQ(heard, std::vector<std::string>{"Blip"});

    // It outlives a scene switch, then ends with its clip.
    ASSERT_TRUE(Scenes::Load("Empty"));
    t.Frames(14);
    EXPECT_TRUE(Audio::IsPlaying(v));
    t.Frames(2);
    EXPECT_FALSE(Audio::IsPlaying(v));
    EXPECT_EQ(t.Mixer().VoiceCount(), 0u);

    EXPECT_EQ(Audio::PlayClipAtPoint(nullptr, {0, 0, 0}), 0u);
    EXPECT_EQ(heard.size(), 1u);
}

TEST(Audio, ClipsMadeInCodePlayLikeLoadedOnes) {
    // Declared before the engine, so it is destroyed after it: the source is given a pointer to
    // this clip. 500 frames at 1000 per second last 0.5 s.
    AudioClip tone("Tone", 1000, 2, std::vector<float>(2 * 500, 0.25f));  // stereo, half a second
    audio_test::AudioEngine t;
    EXPECT_EQ(tone.FrameCount(), 500u);
    EXPECT_FLOAT_EQ(tone.Length(), 0.5f);
    std::vector<int16_t> pcm;
    tone.ToInt16(pcm);
    EXPECT_EQ(pcm.size(), 1000u);
    // 0.25 of the 16-bit full scale, 32768, is 8192; the 1000 values are both channels of 500
    // frames.
    EXPECT_EQ(pcm[0], 8192);

    AudioSource* s = t.engine.CreateObject("S")->AddBehaviour<AudioSource>();
    s->SetClip(&tone);
    s->Play();
    t.Frames(29);
    EXPECT_TRUE(s->IsPlaying());
    t.Frames(2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST(Audio, ReplacingTheMixerSilencesTheOldVoices) {
    audio_test::AudioEngine t;
    AudioSource* s = MakeSource(t, "Sounds/Blip", true);
    s->Play();
    AudioSystem& audio = t.engine.System<AudioSystem>();
    // Set before the swap, so the new mixer can have it only if the audio system hands it over.
    audio.SetMasterVolume(0.3f);
    audio.SetMixer(std::make_unique<NullMixer>());
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(t.Mixer().MasterVolume(), 0.3f) << "the new mixer takes the master volume";
    // A voice of the new mixer with the old id must not be taken for the source's.
    Audio::PlayClipAtPoint(t.Clip("Sounds/Beep"), {0, 0, 0});
    EXPECT_FALSE(s->IsPlaying());
    // The old voice is gone but the source keeps its clip, so Play gets a voice from the new
    // mixer.
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

}  // namespace
