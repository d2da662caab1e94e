#pragma once
// The audio service: voices started by sources and at points, the listener's global pause
// flag and volume, focus pause, clip lengths. Main thread only. It keeps the model of
// every voice (where its cursor is, when it ends) from the frame's real time, so what
// "is playing" is the same with a sound card, headless or in a test.
//
// Lifetime: make it after the world and the bank, destroy it before them. It registers
// itself as the world's Audio service and as a system, and takes both back when destroyed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/World.h"

namespace platform {

class AudioSource;
class AudioListener;

enum class Rolloff { Logarithmic, Linear };
template <>
struct EnumNames<Rolloff> {
    static std::vector<std::string> get() { return {"Logarithmic", "Linear"}; }
};

struct ListenerPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

struct Spatial {
    float attenuation = 1;  // 0..1
    float pan = 0;          // -1 left .. 1 right
};

// How a sound at `pos` reaches the listener. Full gain within minDistance; beyond it the
// logarithmic rolloff falls as minDistance / distance down to its value at maxDistance,
// the linear one reaches 0 at maxDistance. blend 0 is a plain 2D sound (gain 1, centre),
// 1 fully spatial, between the two mixed.
Spatial spatialize(const glm::vec3& pos, const ListenerPose& listener, float blend,
                   float minDistance, float maxDistance, Rolloff rolloff);

class Audio : public System {
  public:
    static constexpr int kMaxVoices = 64;  // past this the oldest one-shot is cut
    // At most this many one-shots of one clip at once (a firefight's rifles): past it the
    // oldest of them is cut, so a pile of the same sound cannot stack into the limiter.
    static constexpr int kMaxVoicesPerClip = 3;
    // Point sounds are heard as fully spatial, from 1 to 500 units, logarithmic.
    static constexpr float kPointMinDistance = 1, kPointMaxDistance = 500;

    Audio(World& world, SoundBank& bank, std::unique_ptr<AudioBackend> backend);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The listener's pause flag: every source that does not ignore it holds (and sounds
    // started meanwhile wait) until it is cleared. The game's own pause uses it.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Global volume 0..1.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // A group's volume 0..1 (1 until set): multiplies every source of that group
    // (AudioSource::group); point sounds and sources without a group are in group "".
    // Voices already playing follow at the end of the frame.
    void setGroupVolume(std::string_view group, float volume);
    float groupVolume(std::string_view group) const;
    // The window lost focus: everything holds, whatever the listener flag says. The app
    // calls it on focus changes; it is independent of setPaused.
    void setFocusPaused(bool paused);
    bool focusPaused() const { return focusPaused_; }

    // A one-off sound at a world point; it belongs to the scene and ends with it.
    // Returns its voice (0 if the clip is unknown: logged once per name).
    VoiceId playClipAtPoint(std::string_view clip, const glm::vec3& position, float volume = 1);
    double clipLength(std::string_view clip) const { return bank_.length(clip); }  // 0 if unknown

    bool isVoicePlaying(VoiceId id) const;  // started, not yet ended or stopped (held counts)
    double voiceTime(VoiceId id) const;     // seconds into its clip; 0 if not playing
    void stopVoice(VoiceId id);
    size_t voiceCount() const { return voices_.size(); }
    ListenerPose listenerPose() const;       // of the last enabled listener; the origin if none
    AudioListener* currentListener() const;  // the one listenerPose() reads; null if none

    SoundBank& bank() { return bank_; }
    AudioBackend& backend() { return *backend_; }
    World& world() { return world_; }

    // For AudioSource and AudioListener.
    VoiceId startSourceVoice_(AudioSource& source, std::string_view clip, float scale, bool main,
                              bool oneShot);
    void stopSource_(const AudioSource& source);
    void listenerEnabled_(AudioListener& l);
    void listenerDisabled_(AudioListener& l);

    // System hooks: cursors advance when a frame begins; positions, volumes and pitches
    // are brought up to date when it ends.
    void frameBegin(World&) override;
    void frameEnd(World&) override;
    void sceneChanged(World&) override;

  private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        Ref<AudioSource> source;             // empty for a point sound
        const AudioSource* owner = nullptr;  // identity only, never dereferenced
        bool main = false;                   // the source's own clip (play()), not a one-shot
        float scale = 1;                     // one-shot scale, or a point sound's volume
        glm::vec3 point{0};
        bool pausable = true;
        double cursor = 0;  // seconds into the clip
        VoiceParams sent;
    };
    std::shared_ptr<const AudioClip> lookUp(std::string_view clip, const std::string& who);
    VoiceId start(Voice v, const std::string& who, bool spatial, const glm::vec3& where,
                  bool oneShot);
    bool held(const Voice& v) const { return focusPaused_ || (paused_ && v.pausable); }
    VoiceParams paramsOf(const Voice& v, Spatial* spatial = nullptr, float* volume = nullptr) const;
    void makeRoom(const AudioClip& clip, bool oneShot);
    void pushListener();

    World& world_;
    SoundBank& bank_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;  // in start order
    std::vector<Ref<AudioListener>> listeners_;
    std::set<std::string, std::less<>> reported_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
    bool focusPaused_ = false;
    float volume_ = 1;
    std::vector<std::pair<std::string, float>> groups_;  // few: a list beats a map
};

}  // namespace platform
