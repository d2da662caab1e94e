#pragma once
// A small world for the mission scripts: headless input, recording audio with a few clips
// of known length, a profile in memory with sound and music on, and a 1920x1080 screen.
// Objects are built in code; frames are stepped at 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ProfileKeys.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace scripting::test {

using platform::GameObject;
using platform::Ref;

// Stands in for the soldiers' patrol behaviour: the scripts find it by its class name.
class EnemypetrolAI : public platform::Component {
    KV_COMPONENT(EnemypetrolAI)
};

struct ScriptingFixture : ::testing::Test {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    platform::Screen screen{1920, 1080};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::SoundBank bank;
    platform::RecordingAudioBackend* audioRecord = nullptr;
    std::unique_ptr<platform::Audio> audio;
    platform::Input input{log};

    ScriptingFixture() {
        log.addSink(sink);
        world.setService(&screen);
        world.setService(prefs.get());
        input.attach(world);
        for (auto [name, seconds] :
             {std::pair{"siren", 2.5}, {"typing", 0.5}, {"music_menu", 30.0}, {"voice", 3.0}}) {
            platform::AudioClip clip;
            clip.name = name;
            clip.samples.assign(static_cast<size_t>(seconds * platform::kAudioSampleRate), 0.1f);
            bank.add(std::move(clip));
        }
        auto backend = std::make_unique<platform::RecordingAudioBackend>();
        audioRecord = backend.get();
        audio = std::make_unique<platform::Audio>(world, bank, std::move(backend));
        prefs->setString(game::ProfileKeys::SoundOn, "True");
        prefs->setString(game::ProfileKeys::MusicOn, "True");
        resetStatics();
    }
    ~ScriptingFixture() override {
        world.shutdown();
        resetStatics();
    }
    static void resetStatics() {
        mission::GameController::resetMissionFlags();
        mission::GameController::isPause = false;
        mission::FPSInputController::firstFire = false;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    GameObject& object(const std::string& name, bool active = true, GameObject* parent = nullptr) {
        auto& o = world.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    // An object with a disabled audio source playing `clip`, as every scene keeps them.
    GameObject& soundObject(const std::string& name, const std::string& clip, bool active = true) {
        auto& o = object(name, active);
        auto& s = o.addComponent<platform::AudioSource>();
        s.clip.name = clip;
        s.setEnabled(false);
        return o;
    }
    static bool sourceOn(const GameObject& o) {
        auto* s = o.getComponent<platform::AudioSource>();
        return s && s->enabled();
    }
    size_t playsOf(const std::string& clip) const { return audioRecord->playsOf(clip).size(); }
    size_t errorLines() const { return sink->errors().size(); }
};

}  // namespace scripting::test
