#include "scripting/ScriptingCommon.h"

#include "mission/GameController.h"
#include "mission/ProfileKeys.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"

namespace scripting {

void setActive(const Ref<GameObject>& object, bool active) {
    if (auto* o = object.get()) o->setActive(active);
}

void setAudioEnabled(const Ref<GameObject>& object, bool enabled) {
    if (auto* o = object.get())
        if (auto* source = o->getComponent<platform::AudioSource>()) source->setEnabled(enabled);
}

bool soundOn(const platform::World& world) {
    auto* prefs = world.service<platform::Prefs>();
    return prefs && mission::soundOn(*prefs);
}

bool musicOn(const platform::World& world) {
    auto* prefs = world.service<platform::Prefs>();
    return prefs && mission::musicOn(*prefs);
}

bool missionRunning() {
    using mission::GameController;
    return !GameController::isPause && !GameController::isGameOver &&
           !GameController::isMissionComplete;
}

void pauseListener(platform::World& world, bool paused) {
    if (auto* audio = world.service<platform::Audio>()) audio->setPaused(paused);
}

bool enablePatrol(GameObject& enemy, const platform::Component& who, bool& reported) {
    for (auto& c : enemy.components())
        if (!c->destroyRequested_ && c->className() == kPatrolClass) {
            c->setEnabled(true);
            return true;
        }
    if (!reported) {
        reported = true;
        who.world().log().error(who.describe() + ": " + enemy.path() + " has no " +
                                std::string(kPatrolClass) + " to wake");
    }
    return false;
}

}  // namespace scripting
