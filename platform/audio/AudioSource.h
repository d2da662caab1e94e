#pragma once
// A sound emitter on an object. Its enabled flag is the component's: enabling it plays the
// clip when playOnAwake is set (scenes keep sources disabled until the game's sound
// switches allow them), disabling or destroying it stops everything it plays. Volume,
// pitch, position and loop changes reach sounds already playing at the end of the frame.
// Without an Audio service in the world every call is a silent no-op.
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
    KV_COMPONENT(AudioSource)
  public:
    SoundRef clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;  // 0 = 2D, 1 = fully 3D
    float minDistance = 1;
    float maxDistance = 500;
    Rolloff rolloffMode = Rolloff::Logarithmic;
    bool ignoreListenerPause = false;  // keeps sounding while the listener is paused
    std::string group;                 // volume group (Audio::setGroupVolume); "" the default

    static void describe(ClassBuilder<AudioSource>& b);

    // Restart `clip` from its beginning (one at a time; one-shots are left alone).
    void play();
    // Stop the clip and every one-shot of this source.
    void stop();
    bool isPlaying() const;     // the clip started by play() is sounding (or held by a pause)
    double time() const;        // seconds into that clip; 0 when not playing
    double clipLength() const;  // length of `clip` in seconds; 0 when unknown
    // Play a clip once over whatever plays, at volume x volumeScale (above 1 is louder).
    void playOneShot(std::string_view clipName, float volumeScale = 1);
    void playOneShot(const SoundRef& c, float volumeScale = 1) {
        playOneShot(std::string_view(c.name), volumeScale);
    }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    Audio* audio() const;
    VoiceId main_ = 0;
};

// Where sounds are heard from: the last enabled listener's object.
class AudioListener : public Component {
    KV_COMPONENT(AudioListener)
  public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
