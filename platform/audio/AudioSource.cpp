/*
 * Forwards a component's calls to the world's Audio service, which holds the voices; a source
 * remembers only the id of its main voice. The service is looked up on each call, so nothing here
 * keeps a pointer that could outlive it. Listeners just report being enabled and disabled.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

void AudioSource::describe(ClassBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("group", &AudioSource::group);
    b.op("Play", &AudioSource::play).op("Stop", &AudioSource::stop);
}

Audio* AudioSource::audio() const {
    return world().service<Audio>();
}

void AudioSource::play() {
    Audio* a = audio();
    if (!a || !isActiveAndEnabled() || clip.empty()) return;
    // The old voice must be stopped before main_ is overwritten, or its id would be lost and two
    // copies could sound.
    if (main_) a->stopVoice(main_);
    main_ = a->startSourceVoice_(*this, clip.name, 1, true, false);
}

void AudioSource::stop() {
    // Passes the source itself, not main_, because the ids of one-shots are not kept here.
    if (Audio* a = audio()) a->stopSource_(*this);
    main_ = 0;
}

bool AudioSource::isPlaying() const {
    Audio* a = audio();
    // Voice ids start at 1, so a main_ of 0 means no voice.
    return a && a->isVoicePlaying(main_);
}

double AudioSource::time() const {
    Audio* a = audio();
    return a ? a->voiceTime(main_) : 0.0;
}

double AudioSource::clipLength() const {
    Audio* a = audio();
    return a && !clip.empty() ? a->clipLength(clip.name) : 0.0;
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    Audio* a = audio();
    if (!a || !isActiveAndEnabled() || clipName.empty()) return;
    // The returned id is dropped, so this source can cut the shot short only through stop().
    a->startSourceVoice_(*this, clipName, volumeScale, false, true);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

void AudioListener::onEnable() {
    if (Audio* a = world().service<Audio>()) a->listenerEnabled_(*this);
}

void AudioListener::onDisable() {
    if (Audio* a = world().service<Audio>()) a->listenerDisabled_(*this);
}

}  // namespace platform
