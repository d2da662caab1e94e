#pragma once
// The bullet camera: a kill shot (the last enemy, or Level1's first kill) watched from the
// bullet in slow motion. The rifle fires the camera bullet, a copy of the template
// "AS_Bullet_BlurAC 1" whose bullet component starts disabled and whose child camera,
// tagged "myActionCam", carries myActionCam, smoothlookAtCS and CameraAfterHitObject.
//
// Stages, in game time (time scale / physics step):
//   frozen       0.01 s      0.01 / 0.001   about a second of real time, the picture still
//   flight       to 5.18 m   0.1 + 0.1·d/50 / 0.001 + 0.002·d/50   (d: camera to target)
//   close-up     0.03 s      0.07 / 0.005   the camera lets go of the bullet and watches
//   watch        3 s         1 / 0.015, then 0.02
//   restore      1.5 s       0.3 / 0.02     then the camera object goes, and the HUD
//                                           and normal speed come back with it
//
// At the close-up the camera stands where the shot's action-camera preset puts it (see
// AS_ActionCamera; one from which the man can be seen) and keeps him, then his corpse, in the
// middle of the picture until it hands back.
//
// The view always comes back. Besides the timers, the bullet's end and a fallback 4 s
// after the camera is let go, the camera hands back at once when the mission is lost,
// when the player skips (tap, click or Space), after `handBackLimit` seconds of real
// time, and whenever its object is destroyed (a scene change included): time scale 1,
// physics step 0.02 s, the cameras and listeners it switched off switched back on.
#include <glm/glm.hpp>

#include <vector>

#include "combat/AS_ActionCamera.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class AudioListener;
class Camera;
}  // namespace platform

namespace combat {

class AS_Bullet;
class Hit_Body;

inline constexpr const char* kCameraBulletClone = "AS_Bullet_BlurAC 1(Clone)";
inline constexpr float kNormalPhysicsStep = 0.02f;

class myActionCam : public platform::Component {
    KV_COMPONENT(myActionCam)
  public:
    platform::Ref<platform::GameObject> enemy;  // what the aiming ray struck (set by the rifle)
    bool allowSkip = true;                      // a tap, click or Space jumps to the hand-back
    float skipAfter = 0.3f;    // real seconds before a press counts (the shot's own press)
    float handBackLimit = 15;  // real seconds after take-over by which the view is back

    // Runtime.
    float distance = 20;  // camera to `enemy`; kept when the enemy goes
    bool once = false;    // the close-up has started
    bool startBool = false;
    std::vector<platform::Ref<platform::Camera>> cams;
    std::vector<bool> cameraEnabledTemp, audiolistenerEnabledTemp;
    int preset = -1;  // the preset framing the close-up; -1 before it (or with no man to frame)

    static void describe(platform::ClassBuilder<myActionCam>& c);

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    // Takes over the view: every other camera and every listener off, the first camera's
    // listener back on so the scene is still heard from the player.
    void CameraActive();
    // Hands the view back (may run more than once): cameras and listeners as they were,
    // time scale 0.3, physics step 0.02 s, the camera object gone 1.5 s of game time later.
    void CameraRestore();
    // The whole hand-back now: the view, normal speed and step, the camera object gone at
    // the end of this frame (and with it the HUD's hiding). A bullet still waiting flies.
    void HandBack();

    void bulletShow();
    void timescaleFunc();
    void timescaleFunc2();
    void setTimeBack();
    void normalGamePlay();
    void lastManDown();  // the last enemy is down: back once his kill is counted

    bool handedBack() const { return handedBack_; }
    // A bullet camera's picture is on screen (the player's own view is not).
    static bool showing(platform::World& world);

  private:
    bool skipPressed() const;
    void restoreViews();
    void launchBullet();
    void setSpeed(float timeScale, float step);
    void frameCloseUp();
    void keepFramed();

    // The close-up's subject: the struck man, and his corpse once he falls.
    platform::Ref<platform::GameObject> subject_;
    platform::Ref<Hit_Body> subjectHits_;
    ActionPreset framing_{};
    glm::vec3 pivot_{0}, lineOfFire_{0, 0, -1};
    float side_ = 1, orbited_ = 0, radius_ = 0;
    bool orbiting_ = false;

    platform::Ref<AS_Bullet> bullet_;
    std::vector<platform::Ref<platform::AudioListener>> listeners_;  // by index in cams
    std::vector<platform::Ref<platform::AudioListener>> otherListeners_;
    platform::Ref<platform::AudioListener> heardBefore_;  // the player's ear at take-over
    std::vector<bool> otherListenerEnabled_;
    double takenOverAt_ = 0;  // real time
    bool tookOver_ = false;
    bool handedBack_ = false;
    int lastManWaits_ = 0;  // tenths of a second waited for the last kill to be counted
};

// Turns its object towards `target` after all per-frame updates, for 2 s after its start.
class smoothlookAtCS : public platform::Component {
    KV_COMPONENT(smoothlookAtCS)
  public:
    platform::Ref<platform::GameObject> target;
    float damping = 1;
    bool smooth = true;

    static void describe(platform::ClassBuilder<smoothlookAtCS>& c);
    void start() override;
    void lateUpdate() override;
    void targetDestroy() { target.reset(); }
};

// Fallback hand-back: once the camera is no longer riding the camera bullet (let go, or the
// bullet is gone) it drops the motion blur and restores the view 4 s later.
class CameraAfterHitObject : public platform::Component {
    KV_COMPONENT(CameraAfterHitObject)
  public:
    static void describe(platform::ClassBuilder<CameraAfterHitObject>& c);
    void update() override;
    void CameraRestoreUrgently();

  private:
    bool armed_ = false;
};

// Hides the gameplay HUD ("Canvas") and the mission controller ("GameController") while it
// lives; brings them back, at normal speed, when it is destroyed.
class CanvasHideOnAcCam : public platform::Component {
    KV_COMPONENT(CanvasHideOnAcCam)
  public:
    platform::Ref<platform::GameObject> findGPCanvas, findGC;  // runtime

    static void describe(platform::ClassBuilder<CanvasHideOnAcCam>& c);
    void onEnable() override;
    void onDestroy() override;
};

// Its object's audio listener is on exactly while its camera is.
class OnlyForActionCameraNew : public platform::Component {
    KV_COMPONENT(OnlyForActionCameraNew)
  public:
    static void describe(platform::ClassBuilder<OnlyForActionCameraNew>& c);
    void update() override;
};

// The time scale the bullet camera gives its flight for a target `d` metres away, and the
// physics step that goes with it.
float flightTimeScale(float d);
float flightPhysicsStep(float d);

}  // namespace combat
