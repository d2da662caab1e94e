/*
 * Opens the SDL backend through SDL_AUDIODRIVER, so the tests need no sound card. The first test
 * sends commands to the backend directly, while the others check which backend openAudioBackend
 * picks and what it logs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AudioTestWorld.h"
#include "platform/audio/SdlAudioBackend.h"

using namespace platform;

namespace {
// Sets SDL_AUDIODRIVER for one test and puts the old value back.
struct DriverEnv {
    std::string old;
    bool had;
    explicit DriverEnv(const char* value) {
        const char* o = std::getenv("SDL_AUDIODRIVER");
        had = o != nullptr;
        // Copied, because the pointer from getenv may become invalid once setenv changes the
        // variable.
        if (o) old = o;
        setenv("SDL_AUDIODRIVER", value, 1);
    }
    ~DriverEnv() {
        if (had)
            setenv("SDL_AUDIODRIVER", old.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
};
}  // namespace

TEST(SdlAudio, TheDummyDriverOpensAndTakesCommands) {
    DriverEnv env("dummy");
    std::string error;
    auto b = SdlAudioBackend::open(error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->driver(), "dummy");
    VoiceStart v;
    v.id = 1;
    v.clip = std::make_shared<const AudioClip>(kvtest::toneClip("beep", 0.2));
    b->play(v);
    b->update(1, {0.5f, 0.2f, 1.5f, true});
    b->setListener(true, 0.5f);
    b->setFocusPaused(true);
    b->setFocusPaused(false);
    b->stop(1);
    // Voice 99 was never started, so this stop has nothing to match.
    b->stop(99);
    // Far more commands than the queue holds, while the audio thread drains it.
    for (VoiceId id = 2; id < 6000; ++id) {
        v.id = id;
        b->play(v);
        b->update(id, {0.1f, -0.5f, 0.5f, false});
        b->stop(id - 1);
    }
}

TEST(SdlAudio, NoSoundCardMeansSilenceAndOneInfoLine) {
    // The dummy driver opens, as shown above, but it is treated like a failed one here: both give
    // the recording backend.
    for (const char* driver : {"dummy", "no_such_driver"}) {
        DriverEnv env(driver);
        Log log;
        auto capture = std::make_shared<CaptureSink>();
        log.addSink(capture);
        auto b = openAudioBackend(false, log);
        ASSERT_TRUE(b);
        EXPECT_STREQ(b->name(), "recording") << driver;
        ASSERT_EQ(capture->infos().size(), 1u) << driver;
        EXPECT_TRUE(capture->errors().empty());
        EXPECT_NE(capture->infos()[0].find("the game runs silently"), std::string::npos)
            << capture->infos()[0];
    }
}

TEST(SdlAudio, HeadlessNeverOpensADevice) {
    DriverEnv env("no_such_driver");
    Log log;
    auto capture = std::make_shared<CaptureSink>();
    log.addSink(capture);
    auto b = openAudioBackend(true, log);
    EXPECT_STREQ(b->name(), "recording");
    // A failed attempt to open this driver would have logged an info line, so an empty log shows
    // that none was made.
    EXPECT_TRUE(capture->lines().empty());
}
