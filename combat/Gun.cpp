/*
 * Runs a rifle as a small state machine: Shoot() fires the chambered round, and update() then
 * takes gunState through cooling, bolting and reloading, timed by game time and by the animation
 * clips. A shot first casts a ray with aim(), whose result in hit1 decides whether the camera
 * bullet may replace the plain one. Zooming is shared by the view code: it selects the field of
 * view, the mouse sensitivity, the overlay and the narrowed viewport. The camera and its unscoped
 * field of view come from the holder, or start() looks them up. The cycle stands still while
 * Active is false.
 */
#include "combat/Gun.h"

#include "platform/core/Screen.h"

#include <algorithm>

#include "combat/CombatMath.h"
#include "combat/FPSController.h"
#include "combat/Fx.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "game/Settings.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/ScreenEffects.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/Gui.h"

namespace combat {

// Static, so shared by all rifles; start() clears both, or values from an earlier scene would
// carry over.
bool Gun::gunIsZoomed = false;
bool Gun::actionCameraOnce = false;

namespace {
// Compared with the template's name in spawnBullets(), so the two must match exactly or the riding
// camera is given no target.
constexpr const char* kCameraBulletTemplate = "AS_Bullet_BlurAC 1";
constexpr const char* kBulletCameraObject = "ActionCamera";  // the camera bullet's riding camera

// Decides in Shoot() whether a pending camera bullet may be used. On a hit with another tag the
// request stays set for a later shot.
bool isEnemyPart(const std::string& tag) {
    return tag == "EnemyHead" || tag == "EnemySingleHit" || tag == "Enemy";
}

// Points the riding camera of a camera bullet at the aimed object. The camera's look-at
// component belongs to the bullet camera; it is reached by its field name so the rifle does
// not depend on it.
void aimActionCamera(platform::GameObject& cam, platform::GameObject* target) {
    for (auto& c : cam.components()) {
        const auto* f = c->classInfo().field("enemy");
        // The cast below is valid only for a field that really holds an object reference, so a
        // component whose "enemy" has another type is passed over.
        if (!f || f->type.type != platform::FieldType::ObjectRef) continue;
        *static_cast<platform::Ref<platform::GameObject>*>(f->address(*c)) = target;
    }
}
}  // namespace

void Gun::describe(platform::ClassBuilder<Gun>& c) {
    c.field("Active", &Gun::Active)
        .field("bulletPos", &Gun::bulletPos)
        .field("Bullets", &Gun::Bullets)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("CrosshairImg", &Gun::CrosshairImg)
        .field("CrosshairZoom", &Gun::CrosshairZoom)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("Zooming", &Gun::Zooming)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("BulletNum", &Gun::BulletNum)
        .field("Spread", &Gun::Spread)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("star", &Gun::star)
        .field("rewardedText", &Gun::rewardedText)
        .field("muzzleFlash", &Gun::muzzleFlash)
        .field("DiffBullets", &Gun::DiffBullets)
        .op("Shoot", &Gun::Shoot)
        .op("Zoom", &Gun::Zoom)
        .op("ZoomDelta", &Gun::ZoomDelta)
        .op("Reload", &Gun::Reload);
}

// Records the pose the rifle was placed in, which SetActive() restores. restKnown_ covers a
// SetActive() call that comes before this one, when the default values would move the rifle to its
// parent's origin.
void Gun::awake() {
    restPos_ = transform().localPosition();
    restRot_ = transform().localRotation();
    restKnown_ = true;
}

platform::Camera* Gun::camera() const {
    return NormalCamera.get();
}

platform::Animation* Gun::animation() const {
    return getComponent<platform::Animation>();
}

void Gun::start() {
    if (auto* root = gameObject().root()) {
        FPSmotor = root->getComponentInChildren<FPSController>(true);
        if (!NormalCamera) NormalCamera = root->getComponentInChildren<platform::Camera>();
    }
    audiosource = getComponent<platform::AudioSource>();
    // A value already given by the holder is kept; only a rifle without one reads it from the
    // camera.
    if (auto* cam = camera(); cam && fovTemp <= 0) fovTemp = cam->fieldOfView;
    // The chamber holds one round at most. A 0 stays 0, and update() then works the bolt before
    // the first shot if Clip has rounds.
    AmmoIn = std::min(AmmoIn, 1);
    gunIsZoomed = false;
    actionCameraOnce = false;
    if (auto* gui = world().find("GUICamera"))
        additionalcamera = gui->getComponent<platform::Camera>();
    topUpReserve();
}

// Takes the player's stored reserve as the magazine, raising it first where the mission asks for
// more. With a minimum of 8, a reserve of 3 is stored as 8, Clip becomes 8 and the banners show
// for 3 seconds; a reserve of 12 gives Clip 12 and no banner.
void Gun::topUpReserve() {
    auto* prefs = world().service<platform::Prefs>();
    if (!prefs) return;
    const int equipped = game::read(*prefs, game::ProfileKeys::GunEquipped);
    // Where no minimum is given for this scene and rifle, minimumBulletsNeeded keeps its value, 0
    // by default, so a reserve of 0 or more is taken as it stands.
    if (auto least = game::minimumRounds(world().activeSceneName(), equipped))
        minimumBulletsNeeded = *least;
    const int reserve = game::read(*prefs, game::ProfileKeys::TotalBullets);
    if (reserve >= minimumBulletsNeeded) {
        Clip = reserve;
        return;
    }
    prefs->setInt(game::ProfileKeys::TotalBullets, minimumBulletsNeeded);
    Clip = minimumBulletsNeeded;
    for (auto* banner : {star.get(), rewardedText.get()})
        if (banner) {
            banner->setActive(true);
            world().destroy(*banner, 3.0);
        }
}

void Gun::play(const platform::SoundRef& clip) {
    if (clip.empty() || !audiosource || !game::soundOn(world())) return;
    audiosource->playOneShot(clip);
}

float Gun::unscopedFov() const {
    const auto* prefs = world().service<platform::Prefs>();
    return prefs ? game::fieldOfView(*prefs, fovTemp) : fovTemp;
}

float Gun::zoomFov() const {
    // Must come before the clamp, whose upper bound would be -1 for an empty list. With three
    // steps, an IndexZoom of 5 uses the last one, index 2.
    if (ZoomFOVLists.empty()) return fovTemp;
    const int i = std::clamp(IndexZoom, 0, static_cast<int>(ZoomFOVLists.size()) - 1);
    return ZoomFOVLists[static_cast<size_t>(i)];
}

// --- Firing ------------------------------------------------------------------------------------

void Gun::Shoot() {
    // Refuses the shot unless the rifle is selected, Ready, loaded and more than FireRate seconds
    // past the last one. timefire starts far in the past, so the first shot is not held back.
    const double now = world().time().time;
    if (!Active || now - timefire <= FireRate || gunState != Ready || AmmoIn < 1) return;
    if (FPSmotor) FPSmotor->Kick(KickPower);
    play(SoundGunFire);
    // Must run before hit1 is read below, or the choice of bullet would rest on the previous
    // shot's target.
    aim();

    // A plain bullet starts at the camera, on the same line as the aiming ray, so it flies where
    // the sight points; only the camera bullet starts at the muzzle.
    glm::vec3 from = camera() ? camera()->transform().position() : transform().position();
    const bool onEnemy = hit1.hit && hit1.object && isEnemyPart(hit1.object->tag());
    if (onEnemy && mission::GameController::FireActionCameraBullet) {
        // The request is used up by this shot, so the next one is plain again unless it is set
        // anew.
        mission::GameController::FireActionCameraBullet = false;
        if (DiffBullets.size() > 1) Bullets = DiffBullets[1];
        if (bulletPos) from = bulletPos->transform().position();
        if (muzzleFlash) {
            muzzleFlash->setActive(true);
            startRoutine(hideFlash());
        }
        actionCameraOnce = true;
    } else if (!DiffBullets.empty()) {
        // Bullets keeps its value between shots, so the plain template has to be put back after a
        // camera bullet.
        Bullets = DiffBullets[0];
    }
    bulletFirePosition = from;
    spawnBullets(from);
    // The flash at the muzzle, seen over the rifle; through the scope the rifle is not seen.
    if (bulletPos && !Zooming)
        fx::muzzleFlash(world(), bulletPos->transform().position(),
                        camera() ? camera()->transform().forward() : transform().forward(), 0.3f);

    // Lets the coming bolt cycle throw out one case; update() sets it again once the case has
    // gone.
    boltout = false;
    if (auto* anim = animation()) {
        anim->play(ShootPose);
        // Rewound so that a shot fired while the clip is still running shows it from the
        // beginning.
        anim->rewind(ShootPose);
    }
    // One moment feeds two waits: timefire is checked against FireRate here, cooldowntime against
    // CooldownTime in update().
    timefire = cooldowntime = now;

    if (!SemiAuto) {
        gunState = Cooling;
        // Empties the chamber, which makes update() work the bolt after cooling. Clip is not
        // touched here: it drops when the bolt feeds the next round. The stored reserve drops at
        // the shot itself.
        AmmoIn -= 1;
        if (auto* prefs = world().service<platform::Prefs>()) {
            const int reserve = game::read(*prefs, game::ProfileKeys::TotalBullets);
            if (reserve >= 1) prefs->setInt(game::ProfileKeys::TotalBullets, reserve - 1);
        }
    } else {
        // A self-loading rifle ejects and feeds within the shot and stays Ready, so FireRate alone
        // limits its pace. With Clip at 2, the shot leaves Clip 1 and AmmoIn 1; with Clip at 0 a
        // reload falls due.
        ejectShell();
        if (Clip < 1) {
            gunState = ReloadDue;
        } else {
            AmmoIn = 1;
            Clip -= 1;
        }
    }
}

void Gun::aim() {
    // Cleared first, so a miss, or a return for lack of camera or physics, leaves no old target
    // behind.
    hit1 = {};
    auto* cam = camera();
    auto* physics = world().service<platform::PhysicsWorld>();
    if (!cam || !physics) return;
    physics->syncTransforms();  // the aim must see where things stand this frame
    const auto& t = cam->transform();
    // The sniper's own body and hit volumes stand round the camera: the aim never sees them.
    const platform::GameObject* rig = gameObject().root();
    std::optional<platform::RaycastHit> h;
    // Takes the first hit that is neither the rig's root nor one of its children. This relies on
    // raycastAll listing the nearest hits first.
    for (auto& candidate : physics->raycastAll(t.position(), t.forward())) {
        const auto* o = candidate.object;
        if (o && rig && (o == rig || o->isChildOf(*rig))) continue;
        h = candidate;
        break;
    }
    if (h) {
        hit1.hit = true;
        hit1.point = h->point;
        hit1.normal = h->normal;
        hit1.distance = h->distance;
        hit1.collider = h->collider;
        hit1.object = h->object;
        world().log().info("hit1.collider.name" + (h->object ? h->object->name() : std::string()));
    }
}

void Gun::spawnBullets(const glm::vec3& from) {
    if (Bullets.empty()) return;
    auto* cam = camera();
    const glm::quat rot = cam ? cam->transform().rotation() : transform().rotation();
    // The view looks along -Z, so turning that axis by the camera's rotation gives the firing
    // direction.
    const glm::vec3 fwd = rot * glm::vec3(0, 0, -1);
    auto& rnd = world().random();
    for (int i = 0; i < BulletNum; ++i) {
        // Each axis is shifted by up to Spread thousandths of the unit direction. A Spread of 20
        // gives at most 0.02 per axis, roughly one degree; 0 fires straight ahead. Every bullet of
        // a multiple shot gets its own offset.
        const glm::vec3 jitter(rnd.range(-Spread, Spread), rnd.range(-Spread, Spread),
                               rnd.range(-Spread, Spread));
        auto* bullet =
            platform::instantiate(world(), Bullets, from, lookAlong(fwd + 0.001f * jitter));
        if (!bullet) continue;
        // Looked up after the bullet has been created, so a camera that arrives with the template
        // can be found too. The target is the object from aim().
        if (Bullets.name == kCameraBulletTemplate)
            if (auto* cam = world().findWithTag("myActionCam"))
                aimActionCamera(*cam, hit1.object.get());
    }
}

platform::Routine Gun::hideFlash() {
    // Waits in real time, so slow motion does not stretch the flash. The reference is tested again
    // afterwards because the object may have gone meanwhile.
    co_await platform::WaitRealSeconds{0.1};
    if (muzzleFlash) muzzleFlash->setActive(false);
}

// Throws one case out to the right of ShellSpawn with a random spin and removes it after 5
// seconds. A template without a Rigidbody still appears, but gets no push.
void Gun::ejectShell() {
    if (Shell.empty() || !ShellSpawn) return;
    const auto& at = ShellSpawn->transform();
    auto* shell = platform::instantiate(world(), Shell, at.position(), at.rotation());
    if (!shell) return;
    if (auto* rb = shell->getComponent<platform::Rigidbody>()) {
        auto& rnd = world().random();
        rb->addForce(at.right() * 2.0f, platform::ForceMode::Impulse);
        rb->addTorque(glm::vec3(rnd.range(-1.f, 1.f), rnd.range(-1.f, 1.f), rnd.range(-1.f, 1.f)) *
                      10.0f);
    }
    world().destroy(*shell, 5.0);
}

// --- Each frame --------------------------------------------------------------------------------

void Gun::update() {
    // Runs before the early return below, so a rifle that is no longer Active still gives the
    // narrowed view back.
    fitViewToLens();
    auto* anim = animation();
    if (!anim || !Active) return;
    auto* cam = camera();
    const double now = world().time().time;

    // While the camera is off, the rifle's visibility is left as it was.
    if (HideGunWhileZooming && cam && cam->enabled())
        FPSController::ShowGunView(gameObject(), !Zooming);

    switch (gunState) {
        case Ready:
            // Starts the bolt only when the chamber is empty and the magazine can feed it. The
            // round leaves Clip now but reaches AmmoIn at the end of the clip, so a Clip of 5
            // reads 4 while the bolt moves.
            if (AmmoIn < 1 && Clip > 0) {
                anim->crossFade(BoltPose, 0.5f);
                anim->rewind(BoltPose);
                gunState = Bolting;
                if (Zooming && FPSmotor) {
                    FPSmotor->Kick(0.2f);
                    FPSmotor->CameraRotationOffset({0, 0, 20});
                }
                play(SoundBoltStart);
                Clip -= 1;
            } else if (AmmoIn < 1) {
                gunState = ReloadDue;
            }
            break;
        case Cooling:
            // With the default CooldownTime of 0.8, a shot at 10.0 seconds is ready again at 10.8,
            // and the next frame's Ready case starts the bolt.
            if (now >= cooldowntime + CooldownTime) gunState = Ready;
            break;
        case Bolting: {
            // A rifle without its bolt clip finishes the cycle at once rather than jam for good.
            auto* bolt = anim->state(BoltPose);
            const float t = bolt ? bolt->normalizedTime() : 1.0f;
            // Past BoltTime the condition holds on every later frame; boltout keeps it to one case
            // for each shot.
            if (t > BoltTime && !boltout) {
                ejectShell();
                boltout = true;
                if (Zooming && FPSmotor) {
                    FPSmotor->Kick(0.1f);
                    FPSmotor->CameraRotationOffset({0, 0, -5});
                }
            }
            // The round counts as chambered at nine tenths of the clip, leaving the tail for the
            // fade to IdlePose. Shoot() is refused until then.
            if (t > 0.9f) {
                gunState = Ready;
                AmmoIn = 1;
                anim->crossFade(IdlePose, 0.3f);
                play(SoundBoltEnd);
            }
            break;
        }
        case ReloadDue:
            // Without a reload clip, or with AmmoPack at 0, the rifle waits in this state, and
            // Shoot() accepts only Ready.
            if (anim->state(ReloadPose) && AmmoPack >= 1) {
                anim->crossFade(ReloadPose, 0.5f);
                anim->rewind(ReloadPose);
                gunState = Reloading;
                Zooming = false;
                play(SoundReloadStart);
            }
            break;
        case Reloading: {
            auto* reload = anim->state(ReloadPose);
            // Also ends the reload if the clip's state can no longer be found, so the rifle does
            // not stay in Reloading.
            if (!reload || reload->normalizedTime() > 0.9f) {
                gunState = Ready;
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else {
                    // Rounds left in the magazine are dropped with it.
                    Clip = std::min(ClipSize, AmmoPack);
                    // With ClipSize 30 and AmmoPack 20, Clip becomes 20 and the pack 0. A bolt
                    // rifle then chambers its round through the Ready case.
                    AmmoPack -= Clip;
                }
                if (Clip > 0) {
                    anim->crossFade(IdlePose, 0.3f);
                    play(SoundReloadEnd);
                }
            }
            break;
        }
        default:
            // A number outside the enum is brought back to Ready so the cycle can go on.
            gunState = Ready;
            break;
    }

    if (FPSmotor) {
        FPSmotor->sensitivity = Zooming ? MouseSensitiveZoom : MouseSensitive;
        FPSmotor->noise = Zooming;
    }
    if (cam) {
        if (Zooming) {
            const float z = zoomFov();
            // Scales the mouse with the scope's field of view, so a stronger zoom turns more
            // slowly. With MouseSensitive 1, 10 degrees gives 10 * 1 * 0.16 / 10 = 0.16 and 5
            // degrees gives 0.08.
            MouseSensitiveZoom = z * MouseSensitive * 0.16f / 10.0f;
            // Closes a fifth of the remaining gap each frame: from 60 degrees towards 10 it goes
            // to 50, then 42, then 35.6.
            cam->fieldOfView += (z - cam->fieldOfView) / 5.0f;
        } else if (fovTemp > 0) {
            const float fov = unscopedFov();
            cam->fieldOfView += (fov - cam->fieldOfView) / 5.0f;
        }
    }
    // Sounds drop in pitch with slow motion, but not below half: a timeScale of 0.2 plays at 0.5.
    if (audiosource) audiosource->pitch = std::max(world().time().timeScale, 0.5f);
}

// --- Operations ----------------------------------------------------------------------------

void Gun::Zoom() {
    Zooming = !Zooming;
}

void Gun::ZoomDelta(int delta) {
    // Steps stop at both ends of the list instead of wrapping. Any delta of 1 or more moves one
    // step, as does any of 0 or less.
    if (delta >= 1) {
        if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) ++IndexZoom;
    } else if (IndexZoom > 0) {
        --IndexZoom;
    }
}

void Gun::Reload() {
    // Ignored during cooling, bolting or a running reload, so a half-finished cycle is not cut
    // short.
    if (gunState == Ready) gunState = ReloadDue;
}

void Gun::SetActive(bool on) {
    // Set along with the object's own state because Shoot(), update() and overlay() test this
    // flag.
    Active = on;
    gameObject().setActive(on);
    Zooming = false;
    IndexZoom = 0;
    if (restKnown_) {
        transform().setLocalPosition(restPos_);
        transform().setLocalRotation(restRot_);
    }
    // Sets the field of view at once instead of easing, so the next rifle does not begin with this
    // one's zoom. Skipped while fovTemp is still unknown.
    if (auto* cam = camera(); cam && fovTemp > 0) cam->fieldOfView = unscopedFov();
}

// --- Overlay -------------------------------------------------------------------------------

Gun::Overlay Gun::overlay() const {
    auto* cam = camera();
    if (!Active || !cam || !cam->isActiveAndEnabled()) return Overlay::None;
    // The bullet camera's own view has no crosshair or scope picture over it; it stays on
    // screen a while after the rifle's camera is back on.
    if (world().find(kBulletCameraObject)) return Overlay::None;
    return Zooming ? Overlay::Scope : Overlay::Crosshair;
}

void Gun::onGUI() {
    auto* cam = camera();
    if (!Active || !cam || !cam->isActiveAndEnabled()) return;
    // Follows Zooming itself, so it stays true even when overlay() returns None because of the
    // bullet camera.
    gunIsZoomed = Zooming;
    // Night vision comes with the scope, where the mission's rig has it (a day mission need
    // not): the effect on the rig's "FPSCamera".
    if (auto* view = world().find("FPSCamera"))
        if (auto* nv = view->getComponent<platform::NightVision>()) nv->setEnabled(Zooming);
    const Overlay what = overlay();
    // Drawn right over the 3D view: the HUD and the on-screen controls stay above it.
    platform::GuiUnderUi under;
    const float w = static_cast<float>(platform::Gui::screenWidth());
    const float h = static_cast<float>(platform::Gui::screenHeight());
    if (what == Overlay::Crosshair && !CrosshairImg.empty()) {
        const glm::vec2 size = platform::Gui::textureSize(CrosshairImg.name);
        // Centred at the picture's own size: 64 by 64 on a 1920 by 1080 screen starts at 928, 508.
        platform::Gui::drawTexture({(w - size.x) / 2, (h - size.y) / 2, size.x, size.y},
                                   CrosshairImg.name, platform::ScaleMode::StretchToFill,
                                   {1, 1, 1, 0.8f});
    } else if (what == Overlay::Scope && !CrosshairZoom.empty()) {
        // The scope picture keeps its round shape: it fills the height, the sides go black.
        const glm::vec2 size = platform::Gui::textureSize(CrosshairZoom.name);
        // Width follows from the picture's proportions at full screen height. A square picture on
        // 1920 by 1080 gives side 1080 and x 420. A height of 0 is treated as square, which avoids
        // dividing by it.
        const float side = size.y > 0 ? h * size.x / size.y : h;
        const float x = (w - side) / 2;
        platform::Gui::drawTexture({x, 0, side, h}, CrosshairZoom.name);
        // While the viewport is narrowed the camera does not draw the sides, so the black bars are
        // needed only without it. Each bar overlaps the picture by one pixel to leave no seam:
        // here 0 to 421 and 1499 to 1920.
        if (x > 0 && !lensView_) {
            platform::Gui::drawTexture({0, 0, x + 1, h}, "white",
                                       platform::ScaleMode::StretchToFill, {0, 0, 0, 1});
            platform::Gui::drawTexture({x + side - 1, 0, x + 1, h}, "white",
                                       platform::ScaleMode::StretchToFill, {0, 0, 0, 1});
        }
    }
}

namespace {
constexpr glm::vec4 kFullView{0, 0, 1, 1};
}

// Called each frame by update(); narrows the camera to a centred square while the scope shows and
// restores it otherwise.
void Gun::fitViewToLens() {
    auto* cam = camera();
    if (!cam) {
        lensView_ = false;
        return;
    }
    const platform::Screen* screen = world().service<platform::Screen>();
    const float w = screen ? static_cast<float>(screen->width) : 0.0f;
    const float h = screen ? static_cast<float>(screen->height) : 0.0f;
    // Needs a screen wider than high; on a square or upright one the full width is kept. Testing h
    // also rules out a missing Screen service, which gives 0 for both.
    const bool want = overlay() == Overlay::Scope && w > h && h > 0;
    if (!want) {
        releaseLensView();
        return;
    }
    // Only a camera at its full view is narrowed (another rifle of the holder may still hold
    // it for a frame); only our own rectangle is given back.
    if (!lensView_ && cam->viewport != kFullView) return;
    const float side = h / w;
    // The viewport is in fractions of the screen. For 1920 by 1080, side is 0.5625 and the left
    // edge 0.21875. It is worked out anew each frame, so a resized window is followed.
    lensRect_ = {0.5f - side / 2, 0, side, 1};
    cam->viewport = lensRect_;
    lensView_ = true;
}

// Restores the full view only if the camera still has the rectangle set here, so a viewport that
// other code has put in since then is left alone.
void Gun::releaseLensView() {
    if (!lensView_) return;
    lensView_ = false;
    if (auto* cam = camera(); cam && cam->viewport == lensRect_) cam->viewport = kFullView;
}

// Gives the view back when the rifle is switched off in mid-scope, since a disabled component
// can't count on another update(). If onDestroy() follows, lensView_ is already false and the
// second call returns at once.
void Gun::onDisable() {
    releaseLensView();
}

void Gun::onDestroy() {
    releaseLensView();
}

}  // namespace combat
