#pragma once
// A rifle under "Player": its own ammunition, bolt or self-loading cycle, scope steps and
// overlay. The rifle holder (GunHanddle) activates one rifle at a time and forwards the
// controls to it.
//
// Cycle (gunState): 0 ready -> shot -> 1 cooling (CooldownTime) -> 2 working the bolt (the
// bolt clip; the case flies out at BoltTime) -> 0; with an empty magazine 3 reload due ->
// 4 reloading (the reload clip) -> 0. A self-loading rifle goes from ready straight back to
// ready, or to reload due.
//
// Ammunition: at the rifle's first frame in a mission the player's reserve "TotalBullets"
// is raised to the mission's minimum and becomes the magazine; each bolt-action shot takes
// one round off the reserve (never below 0).
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace platform {
class AudioSource;
class Animation;
class Camera;
}  // namespace platform

namespace combat {

class FPSController;

// What the last aiming ray struck. The handles go empty if the object is destroyed.
struct AimHit {
    bool hit = false;
    glm::vec3 point{0}, normal{0};
    float distance = 0;
    platform::Ref<platform::Collider> collider;
    platform::Ref<platform::GameObject> object;
};

class Gun : public platform::Component {
    KV_COMPONENT(Gun)
  public:
    enum State { Ready = 0, Cooling = 1, Bolting = 2, ReloadDue = 3, Reloading = 4 };

    // --- Scene fields ----------------------------------------------------------------------
    bool Active = true;
    platform::Ref<platform::GameObject> bulletPos;  // muzzle: start of the camera bullet
    platform::TemplateRef Bullets;                  // spawned by the next shot
    platform::TemplateRef Shell;
    platform::Ref<platform::GameObject> ShellSpawn;
    platform::Ref<platform::Camera> NormalCamera;  // the rifle camera (set by the holder)
    float FireRate = 0.2f;
    float KickPower = 10;
    std::vector<float> ZoomFOVLists;  // scope field of view per zoom step, degrees
    int IndexZoom = 0;
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    platform::TextureRef CrosshairImg, CrosshairZoom;
    bool HideGunWhileZooming = true;
    platform::SoundRef SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
    float MouseSensitive = 1;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Spread = 0;  // thousandths per axis
    int Clip = 30, ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    float MouseSensitiveZoom = 0.5f;
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    platform::Ref<platform::GameObject> star,
        rewardedText;                                 // banners when the reserve was topped up
    platform::Ref<platform::GameObject> muzzleFlash;  // shown when the camera bullet leaves
    std::vector<platform::TemplateRef> DiffBullets;   // 0 plain bullet, 1 camera bullet

    // --- Runtime ---------------------------------------------------------------------------
    bool boltout = false;
    double timefire = -1e9, cooldowntime = -1e9;  // game time of the last shot
    int gunState = Ready;
    platform::Ref<platform::AudioSource> audiosource;
    float fovTemp = 0;  // the unscoped field of view
    platform::Ref<FPSController> FPSmotor;
    platform::Ref<platform::Camera> additionalcamera;  // "GUICamera"
    int minimumBulletsNeeded = 0;
    AimHit hit1;
    glm::vec3 bulletFirePosition{0};

    static bool gunIsZoomed;       // the scope picture is being drawn
    static bool actionCameraOnce;  // a camera bullet has been fired; cleared at rifle start

    static void describe(platform::ClassBuilder<Gun>& c);

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;
    void onDisable() override;
    void onDestroy() override;

    // --- Operations (through the rifle holder) -------------------------------------------
    void Shoot();
    void Zoom();                // toggles the scope
    void ZoomDelta(int delta);  // one scope step in (>= 1) or out (<= 0)
    void Reload();              // from ready only

    // The holder selects or drops this rifle: shows or hides it, lowers the scope, puts it
    // back at rest and the camera back at its unscoped field of view.
    void SetActive(bool on);

    // The view without the scope: the player's field of view, or the scene's (fovTemp).
    float unscopedFov() const;
    // The scope field of view for the current step (fovTemp without steps).
    float zoomFov() const;

    // What the overlay shows now: nothing (not the selected rifle, its camera off, or the
    // bullet camera's view on screen), the crosshair or the scope picture.
    enum class Overlay { None, Crosshair, Scope };
    Overlay overlay() const;

  private:
    void play(const platform::SoundRef& clip);
    void ejectShell();
    void topUpReserve();
    void aim();
    void spawnBullets(const glm::vec3& from);
    platform::Camera* camera() const;
    platform::Animation* animation() const;
    platform::Routine hideFlash();

    glm::vec3 restPos_{0};
    glm::quat restRot_{1, 0, 0, 0};
    // While the scope picture is up, the camera draws only the lens's square: the sides are
    // black anyway, and a software rasteriser pays for every pixel it shades.
    void fitViewToLens();
    void releaseLensView();
    bool lensView_ = false;
    glm::vec4 lensRect_{0, 0, 1, 1};
    bool restKnown_ = false;
};

}  // namespace combat
