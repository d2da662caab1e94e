/*
 * Plays sounds through AudioSource components and directly through the audio service, then checks
 * what a recording backend was told. Each AudioWorld bundles a world, a sound bank, the service
 * and that recorder, whose plays() keeps a history of starts while live() holds the voices still
 * sounding. Clip time moves on as a test steps frames or seconds, so the lengths of the test clips
 * (tick 0.1 s, beep 1 s, music 2 s) decide which voices should be over at each check. Gain and pan
 * are worked out from the source's settings and its place relative to the listener.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestWorld.h"

using namespace platform;
using kvtest::AudioWorld;

// --- One-shots and the source's volume ---------------------------------------------------

struct OneShotCase {
    float sourceVolume;
    float scale;
    bool mute;
    // Zero for a muted source or a negative scale, and not capped at 1.
    float expectedGain;
};

class OneShotVolume : public ::testing::TestWithParam<OneShotCase> {};

TEST_P(OneShotVolume, GainIsSourceVolumeTimesScale) {
    const auto c = GetParam();
    AudioWorld w;
    auto& s = w.source("Gun");
    s.volume = c.sourceVolume;
    s.mute = c.mute;
    // Three frames pass first so that the recorded start time, 3 / 60 s, can be told from a time
    // left at zero.
    w.frames(3);
    s.playOneShot("tick", c.scale);
    ASSERT_EQ(w.rec->plays().size(), 1u);
    const PlayRecord& r = w.rec->plays().back();
    EXPECT_EQ(r.clip, "tick");
    EXPECT_TRUE(r.oneShot);
    EXPECT_NEAR(r.gain, c.expectedGain, 1e-5);
    EXPECT_NEAR(r.time, 3.0 / 60, 1e-9);
    EXPECT_EQ(r.source, "AudioSource on Gun");
}

// A scale of 2 at full volume stays 2, so a one-shot may be louder than its clip. The muted and
// the negative case still expect one recorded play, only with gain 0.
INSTANTIATE_TEST_SUITE_P(Cases, OneShotVolume,
                         ::testing::Values(OneShotCase{1, 1, false, 1}, OneShotCase{1, 2, false, 2},
                                           OneShotCase{0.5f, 2, false, 1},
                                           OneShotCase{0.25f, 0.5f, false, 0.125f},
                                           OneShotCase{1, 2, true, 0},
                                           OneShotCase{1, -1, false, 0}));

TEST(AudioSource, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
    AudioWorld w;
    auto& s = w.source("Radio", "beep");
    s.play();
    s.playOneShot("tick", 2);
    s.playOneShot("tick", 2);
    // One voice for the clip and one for each tick: a repeated one-shot adds a voice and does not
    // restart the earlier one.
    EXPECT_EQ(w.audio->voiceCount(), 3u);
    EXPECT_TRUE(s.isPlaying());
    w.seconds(0.2);  // the ticks (0.1 s) are over, the beep (1 s) is not
    EXPECT_EQ(w.audio->voiceCount(), 1u);
    EXPECT_TRUE(s.isPlaying());
    // 0.2 + 0.85 = 1.05 s, just past the end of the beep.
    w.seconds(0.85);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(w.rec->live().empty());
}

TEST(AudioSource, ADisabledSourceIsSilentAndEnablingPlaysOnAwake) {
    AudioWorld w;
    auto& s = w.source("Ambience", "beep", /*enabled=*/false);
    s.playOnAwake = true;
    s.loop = true;
    s.playOneShot("tick", 2);
    // Calls on a disabled source are dropped, not queued: enabling it below yields exactly one
    // play, the looping one from playOnAwake.
    s.play();
    EXPECT_TRUE(w.rec->plays().empty());

    s.setEnabled(true);  // what the game's sound switch does
    ASSERT_EQ(w.rec->plays().size(), 1u);
    EXPECT_TRUE(w.rec->plays()[0].loop);
    w.seconds(3);  // longer than the clip: it loops
    EXPECT_TRUE(s.isPlaying());

    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(w.rec->live().empty());
    // Each enabling starts the clip anew, which makes the second entry in the history.
    s.setEnabled(true);
    EXPECT_EQ(w.rec->plays().size(), 2u);
}

TEST(AudioSource, PlayRestartsOneClipAndStopEndsEverything) {
    AudioWorld w;
    auto& s = w.source("Src", "beep");
    s.play();
    w.seconds(0.5);
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    // Playing again replaces the source's clip voice, so the count stays 1 and the time returns to
    // 0. One-shots differ: they layer.
    s.play();
    EXPECT_EQ(w.audio->voiceCount(), 1u);
    EXPECT_NEAR(s.time(), 0.0, 1e-9);
    s.playOneShot("tick");
    // stop() ends the one-shot as well as the clip.
    s.stop();
    EXPECT_EQ(w.audio->voiceCount(), 0u);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, PitchChangesHowLongAClipLasts) {
    AudioWorld w;
    auto& s = w.source("Src", "beep");
    s.pitch = 2;
    s.play();
    // At pitch 2 the 1 s beep lasts 0.5 s, so it is still on at 0.45 and over at 0.55.
    w.seconds(0.45);
    EXPECT_TRUE(s.isPlaying());
    w.seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, DestroyingTheObjectStopsItsSounds) {
    AudioWorld w;
    auto& s = w.source("Corpse", "beep");
    // A looping clip would not end by itself, so silence afterwards must come from the destroy.
    s.loop = true;
    s.play();
    s.playOneShot("tick");
    w.world.destroy(s.gameObject());
    // The check comes a frame after the destroy, so it does not ask for silence at the call
    // itself.
    w.frames(1);
    EXPECT_EQ(w.audio->voiceCount(), 0u);
    EXPECT_TRUE(w.rec->live().empty());
}

TEST(AudioSource, VolumeAndPositionChangesReachAPlayingSound) {
    AudioWorld w;
    auto& listener = w.world.createObject("Camera");
    listener.addComponent<AudioListener>();
    auto& s = w.source("Truck", "beep");
    s.loop = true;
    s.spatialBlend = 1;
    s.minDistance = 1;
    s.gameObject().transform().setPosition({0, 0, -2});
    s.play();
    // The same id is looked up again after the changes, which shows that the running voice was
    // updated and not replaced by a new one.
    const VoiceId id = w.rec->plays().back().id;
    EXPECT_NEAR(w.rec->live().at(id).gain, 0.5f, 1e-5);

    s.gameObject().transform().setPosition({0, 0, -8});
    s.volume = 0.5f;
    w.frames(1);
    // Volume times minDistance / distance: 0.5 * 1 / 8 = 0.0625. Before the move it was 1 * 1 / 2
    // = 0.5.
    EXPECT_NEAR(w.rec->live().at(id).gain, 0.5f * 1.0f / 8, 1e-5);
}

TEST(AudioSource, UnknownClipIsOneErrorLineAndNoSound) {
    AudioWorld w;
    auto& s = w.source("Src", "no_such_sound");
    s.play();
    s.play();
    s.playOneShot("no_such_sound");
    // Zero is the id that stands for no voice.
    EXPECT_EQ(w.audio->playClipAtPoint("no_such_sound", {0, 0, 0}), 0u);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(w.rec->plays().empty());
    // Four attempts give one line, which names the source that asked first.
    ASSERT_EQ(w.capture->errors().size(), 1u);
    EXPECT_EQ(w.capture->errors()[0], "audio: no sound named 'no_such_sound' (AudioSource on Src)");
}

TEST(AudioSource, WithoutAnAudioServiceEverythingIsANoOp) {
    Log log;
    World world(log);
    auto& s = world.createObject("Src").addComponent<AudioSource>();
    s.clip.name = "beep";
    s.play();
    s.playOneShot("beep", 2);
    EXPECT_FALSE(s.isPlaying());
    // Without a service there is no bank to ask, so the length is 0.
    EXPECT_EQ(s.clipLength(), 0.0);
    world.frame(1.0 / 60);
}

TEST(AudioSource, TheServiceGoingFirstLeavesSourcesSafe) {
    AudioWorld w;
    auto& s = w.source("Src", "beep");
    s.play();
    // The service goes while a voice is running. The world must then report no service, and the
    // source must still accept play() and its own destruction.
    w.audio.reset();
    EXPECT_EQ(w.world.service<Audio>(), nullptr);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    w.world.destroy(s.gameObject());
    w.frames(2);
}

TEST(AudioSource, ClipLengthComesFromTheBank) {
    AudioWorld w;
    auto& s = w.source("Src", "music");
    EXPECT_NEAR(s.clipLength(), 2.0, 1e-9);
    EXPECT_NEAR(w.audio->clipLength("tick"), 0.1, 1e-9);
    EXPECT_EQ(w.audio->clipLength("nothing"), 0.0);
}

// --- Sounds at a point ---------------------------------------------------------------

struct PointCase {
    // An offset from the listener, which the test adds to the camera's position.
    glm::vec3 position;
    float expectedAttenuation;  // Unity-style logarithmic rolloff: min / distance, 1..500
    // The sideways part of the unit direction to the sound, from -1 (left) to 1 (right).
    float expectedPan;
};

class PointSound : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointSound, AttenuatesWithDistanceAndPansFromTheListener) {
    const auto c = GetParam();
    AudioWorld w;
    auto& cam = w.world.createObject("Camera");
    cam.addComponent<AudioListener>();
    // The listener stands away from the origin so that a distance measured from the origin would
    // give wrong values.
    cam.transform().setPosition({10, 2, 10});  // looking along -Z, +X to the right
    const VoiceId id = w.audio->playClipAtPoint("beep", glm::vec3(10, 2, 10) + c.position, 0.8f);
    ASSERT_NE(id, 0u);
    const PlayRecord& r = *w.rec->last();
    EXPECT_TRUE(r.spatial);
    EXPECT_NEAR(r.volume, 0.8f, 1e-6);
    EXPECT_NEAR(r.attenuation, c.expectedAttenuation, 1e-5);
    EXPECT_NEAR(r.gain, 0.8f * c.expectedAttenuation, 1e-5);
    EXPECT_NEAR(r.pan, c.expectedPan, 1e-5);
}

// Offset (3, 0, -4) is 5 away: attenuation 1 / 5 = 0.2 and pan 3 / 5 = 0.6. At 0.5, inside the
// minimum distance, the attenuation stays 1. At 2000 it stays at the value for 500, so a far sound
// is faint but not cut. A sound straight behind pans to 0, like one straight ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointSound,
    ::testing::Values(PointCase{{0, 0, -0.5f}, 1, 0}, PointCase{{0, 0, -1}, 1, 0},
                      PointCase{{0, 0, -10}, 0.1f, 0}, PointCase{{100, 0, 0}, 0.01f, 1},
                      PointCase{{-4, 0, 0}, 0.25f, -1}, PointCase{{3, 0, -4}, 0.2f, 0.6f},
                      PointCase{{0, 0, 2000}, 1.0f / 500, 0}));

TEST(PointSound, PanFollowsTheListenerTurning) {
    AudioWorld w;
    auto& cam = w.world.createObject("Camera");
    cam.addComponent<AudioListener>();
    cam.transform().setEulerAngles({0, 180, 0});  // now +X world is on the left
    w.audio->playClipAtPoint("beep", {5, 0, 0});
    EXPECT_NEAR(w.rec->last()->pan, -1, 1e-5);
}

TEST(PointSound, TheLastEnabledListenerHears) {
    AudioWorld w;
    auto& main = w.world.createObject("Main");
    main.addComponent<AudioListener>();
    auto& action = w.world.createObject("ActionCam");
    action.transform().setPosition({0, 0, -9});
    auto& actionListener = action.addComponent<AudioListener>();
    w.audio->playClipAtPoint("beep", {0, 0, -10});
    // The sound is 1 away from the action camera but 10 away from the main one, so the
    // attenuation, 1 or 0.1, tells which listener was used.
    EXPECT_NEAR(w.rec->last()->attenuation, 1, 1e-5);
    actionListener.setEnabled(false);  // hands back to the main camera
    w.audio->playClipAtPoint("beep", {0, 0, -10});
    EXPECT_NEAR(w.rec->last()->attenuation, 0.1f, 1e-5);
}

TEST(PointSound, EndsWithItsClipAndWithTheScene) {
    AudioWorld w;
    w.audio->playClipAtPoint("tick", {0, 0, 0});
    w.audio->playClipAtPoint("beep", {0, 0, 0});
    w.seconds(0.2);
    EXPECT_EQ(w.audio->voiceCount(), 1u);
    auto& keep = w.source("Music", "music");
    keep.play();
    // The beep has 0.8 s left here, so it is the scene change that ends it; the one voice that
    // remains is the music.
    w.audio->sceneChanged(w.world);
    EXPECT_EQ(w.audio->voiceCount(), 1u);  // a source on a surviving object keeps playing
    EXPECT_TRUE(keep.isPlaying());
}

TEST(PointSound, TooManyVoicesCutTheOldestOneShot) {
    AudioWorld w;
    auto& music = w.source("Music", "music");
    music.loop = true;
    music.play();
    for (int i = 0; i < Audio::kMaxVoices + 6; ++i) {
        // Different names keep the per-clip limit out of play, so only the overall limit can cut
        // voices.
        const std::string name = "beep" + std::to_string(i);  // each its own clip
        w.bank.add(kvtest::toneClip(name, 1.0));
        w.audio->playClipAtPoint(name, {0, 0, 0});
    }
    EXPECT_EQ(w.audio->voiceCount(), static_cast<size_t>(Audio::kMaxVoices));
    // The music started before all the beeps, yet it survives: being oldest costs a voice its
    // place only if it is a one-shot.
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(w.rec->live().size(), static_cast<size_t>(Audio::kMaxVoices));
}

// A pile of one sound (a firefight's rifles) keeps only its newest few; other clips and the
// sources' own clips are not touched.
TEST(PointSound, OneClipPlaysAtMostAFewAtOnceTheOldestCut) {
    AudioWorld w;
    auto& music = w.source("Music", "music");
    music.play();
    const VoiceId other = w.audio->playClipAtPoint("tick", {0, 0, 0});
    std::vector<VoiceId> beeps;
    // Two more than the limit, so exactly the first two beeps must go. No time passes, so none of
    // them can have ended by itself. The tick is older than every beep but counts under its own
    // clip.
    for (int i = 0; i < Audio::kMaxVoicesPerClip + 2; ++i)
        beeps.push_back(w.audio->playClipAtPoint("beep", {0, 0, 0}));
    EXPECT_FALSE(w.audio->isVoicePlaying(beeps[0]));
    EXPECT_FALSE(w.audio->isVoicePlaying(beeps[1]));
    for (size_t i = 2; i < beeps.size(); ++i) EXPECT_TRUE(w.audio->isVoicePlaying(beeps[i]));
    EXPECT_TRUE(w.audio->isVoicePlaying(other));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(w.rec->isLive(beeps[0]));
}

// --- The listener's pause and volume, and focus ----------------------------------------

TEST(ListenerPause, HoldsSoundsWhereTheyAreUntilResumed) {
    AudioWorld w;
    auto& s = w.source("Src", "beep");
    s.play();
    w.seconds(0.5);
    w.audio->setPaused(true);
    EXPECT_TRUE(w.rec->listenerPaused());
    // Longer than the whole beep, so a clock that still ran would have ended it.
    w.seconds(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-6);

    s.playOneShot("tick");  // started during the pause: waits for it to end
    EXPECT_TRUE(w.rec->last()->startedHeld);
    // Ten times the length of the tick, which still counts as a voice because it has not begun to
    // run.
    w.seconds(1);
    EXPECT_EQ(w.audio->voiceCount(), 2u);

    w.audio->setPaused(false);
    EXPECT_FALSE(w.rec->listenerPaused());
    // The beep goes on from 0.5 to 0.95 s, still short of its end; the next 0.1 s takes it past 1.
    w.seconds(0.45);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(w.audio->voiceCount(), 1u);  // the tick has now played out
    w.seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST(ListenerPause, ASourceMayIgnoreIt) {
    AudioWorld w;
    auto& ui = w.source("Click", "beep");
    ui.ignoreListenerPause = true;
    w.audio->setPaused(true);
    ui.play();
    // Not held at the start, so the beep runs out in its usual 1 s although the listener stays
    // paused.
    EXPECT_FALSE(w.rec->last()->startedHeld);
    w.seconds(1.1);
    EXPECT_FALSE(ui.isPlaying());
}

TEST(ListenerPause, FocusHoldsEverythingAndIsSeparateFromThePauseFlag) {
    AudioWorld w;
    auto& ui = w.source("Click", "beep");
    ui.ignoreListenerPause = true;
    ui.play();
    w.audio->setPaused(true);
    // ignoreListenerPause exempts a source from the listener's pause but not from this one, so its
    // time stays at 0.
    w.audio->setFocusPaused(true);
    EXPECT_TRUE(w.rec->focusPaused());
    w.seconds(2);
    EXPECT_NEAR(ui.time(), 0, 1e-9);
    w.audio->setFocusPaused(false);  // the game's own pause is still on
    EXPECT_TRUE(w.audio->paused());
    EXPECT_FALSE(w.rec->focusPaused());
    // The listener is still paused, but this source ignores that, so with the focus back it plays
    // its full second.
    w.seconds(1.1);
    EXPECT_FALSE(ui.isPlaying());
}

TEST(ListenerVolume, IsClampedAndReachesTheBackend) {
    AudioWorld w;
    w.audio->setVolume(0.3f);
    EXPECT_FLOAT_EQ(w.rec->listenerVolume(), 0.3f);
    w.audio->setVolume(4);
    EXPECT_FLOAT_EQ(w.audio->volume(), 1);
    w.audio->setVolume(-1);
    EXPECT_FLOAT_EQ(w.audio->volume(), 0);
    // NaN fails every comparison, so a plain clamp could let it through; it must come out as full
    // volume.
    w.audio->setVolume(NAN);
    EXPECT_FLOAT_EQ(w.audio->volume(), 1);
}

TEST(AudioComponents, DescribeTheirFields) {
    const ClassInfo& info = classInfoOf<AudioSource>();
    EXPECT_EQ(info.name, "AudioSource");
    for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake", "mute", "spatialBlend",
                          "minDistance", "maxDistance", "rolloffMode", "ignoreListenerPause"})
        EXPECT_NE(info.field(f), nullptr) << f;
    // The asset kind marks the name in this field as that of a sound, where the animation
    // components' clips are of kind Clip.
    EXPECT_EQ(info.field("clip")->type.assetKind, AssetKind::Sound);
    EXPECT_NE(info.operation("Play"), nullptr);
    EXPECT_EQ(classInfoOf<AudioListener>().name, "AudioListener");
}
