#include "combat/BulletCamera.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/AS_Bullet.h"
#include "combat/ActionFraming.h"
#include "combat/CombatMath.h"
#include "combat/Hit_Body.h"
#include "combat/RandomDeathAnims.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderComponents.h"

namespace combat {

using platform::AudioListener;
using platform::Camera;
using platform::GameObject;
using platform::Ref;

namespace {
constexpr float kFrozenScale = 0.01f, kFrozenStep = 0.001f;
constexpr float kCloseUpDistance = 5.18f;
constexpr float kCloseUpScale = 0.07f, kCloseUpStep = 0.005f;
constexpr float kWatchStep = 0.015f;
constexpr float kRestoreScale = 0.3f;
constexpr double kCameraLinger = 1.5;  // game seconds the camera stays after the restore
constexpr float kManualPush = 100;     // metres a second, while the bullet is shown
constexpr float kFramingRate = 12;     // how fast the close-up's aim follows the man (1/s, real)

bool isActionCameraTag(const GameObject& o) {
    return o.compareTag("myActionCam") || o.compareTag("myActionCamBlur");
}

// Normal speed, unless the pause menu holds the game still (it restores speed itself).
void normalSpeed(platform::World& w) {
    if (!mission::GameController::isPause) w.time().timeScale = 1.0f;
    w.time().fixedDeltaTime = kNormalPhysicsStep;
}
}  // namespace

float flightTimeScale(float d) {
    return d / 50.0f * 0.1f + 0.1f;
}
float flightPhysicsStep(float d) {
    return d / 50.0f * 0.002f + 0.001f;
}

// --- myActionCam ----------------------------------------------------------------------------

void myActionCam::describe(platform::ClassBuilder<myActionCam>& c) {
    c.field("enemy", &myActionCam::enemy)
        .field("allowSkip", &myActionCam::allowSkip)
        .field("skipAfter", &myActionCam::skipAfter)
        .field("handBackLimit", &myActionCam::handBackLimit)
        .op("CameraRestore", &myActionCam::CameraRestore)
        .op("CameraActive", &myActionCam::CameraActive)
        .op("HandBack", &myActionCam::HandBack)
        .op("bulletShow", &myActionCam::bulletShow)
        .op("timescaleFunc", &myActionCam::timescaleFunc)
        .op("timescaleFunc2", &myActionCam::timescaleFunc2)
        .op("setTimeBack", &myActionCam::setTimeBack)
        .op("normalGamePlay", &myActionCam::normalGamePlay)
        .op("lastManDown", &myActionCam::lastManDown);
}

void myActionCam::start() {
    once = false;
    startBool = false;
    if (auto* root = gameObject().root(); root != &gameObject())
        bullet_ = root->getComponent<AS_Bullet>();
    CameraActive();
    distance = 20;
    setSpeed(kFrozenScale, kFrozenStep);
    invoke("bulletShow", 0.01);
    invoke("timescaleFunc", 0.01);
}

void myActionCam::setSpeed(float timeScale, float step) {
    // A hand-back is final: a timer still due must not slow the game down again.
    if (handedBack_) return;
    world().time().timeScale = timeScale;
    world().time().fixedDeltaTime = step;
}

void myActionCam::CameraActive() {
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    listeners_.clear();
    otherListeners_.clear();
    otherListenerEnabled_.clear();
    if (auto* audio = world().service<platform::Audio>()) heardBefore_ = audio->currentListener();
    for (Camera* cam : world().findObjectsOfType<Camera>()) {
        cams.emplace_back(cam);
        cameraEnabledTemp.push_back(cam->enabled());
        AudioListener* l = cam->gameObject().getComponent<AudioListener>();
        listeners_.emplace_back(l);
        audiolistenerEnabledTemp.push_back(l && l->enabled());
    }
    for (AudioListener* l : world().findObjectsOfType<AudioListener>()) {
        if (std::find(listeners_.begin(), listeners_.end(), Ref<AudioListener>(l)) !=
            listeners_.end())
            continue;
        otherListeners_.emplace_back(l);
        otherListenerEnabled_.push_back(l->enabled());
    }

    for (auto& cam : cams)
        if (!isActionCameraTag(cam->gameObject())) cam->setEnabled(false);
    for (auto& l : listeners_)
        if (l) l->setEnabled(false);
    for (auto& l : otherListeners_) l->setEnabled(false);
    if (!listeners_.empty() && listeners_.front()) listeners_.front()->setEnabled(true);

    takenOverAt_ = world().time().unscaledTime;
    tookOver_ = true;
}

bool myActionCam::showing(platform::World& world) {
    for (const auto* cam : world.findObjectsOfType<myActionCam>()) {
        const auto* view = cam->getComponent<Camera>();
        if (!cam->handedBack_ && view && view->isActiveAndEnabled()) return true;
    }
    return false;
}

void myActionCam::bulletShow() {
    startBool = true;
}

void myActionCam::timescaleFunc() {
    launchBullet();
    const float d =
        enemy ? glm::length(transform().position() - enemy->transform().position()) : distance;
    world().log().info("Distance from target: " + std::to_string(d));
    startBool = false;
    setSpeed(flightTimeScale(d), flightPhysicsStep(d));
}

void myActionCam::launchBullet() {
    if (auto* b = bullet_.get(); b && !b->enabled()) b->setEnabled(true);
}

void myActionCam::update() {
    if (handedBack_) return;
    const double shown = world().time().unscaledTime - takenOverAt_;
    // The ways out that do not wait for the shot: a lost mission shows its menu now, the
    // player may cut the show short, and no shot keeps the game slow for long.
    if (mission::GameController::isGameOver) {
        HandBack();
        return;
    }
    if (allowSkip && shown >= skipAfter && skipPressed()) {
        world().log().info("bullet camera skipped");
        HandBack();
        return;
    }
    if (shown > handBackLimit) {
        world().log().info("bullet camera over time, view handed back");
        HandBack();
        return;
    }

    if (startBool) {
        auto& root = gameObject().root()->transform();
        root.translate(root.forward() *
                       (kManualPush * static_cast<float>(world().time().deltaTime)));
    }
    if (enemy) distance = glm::length(transform().position() - enemy->transform().position());
    if (!once && distance <= kCloseUpDistance) {
        if (auto* anim = getComponent<platform::Animation>()) anim->setEnabled(false);
        gameObject().setParent(nullptr, true);
        frameCloseUp();
        setSpeed(kCloseUpScale, kCloseUpStep);
        invoke("timescaleFunc2", 0.03);
        once = true;
    }
}

void myActionCam::frameCloseUp() {
    GameObject* man = enemy ? enemy->root() : nullptr;
    if (!man || man->destroyRequested()) return;  // nobody to frame: it stays, looking on
    int first = -1;
    std::vector<ActionPreset> presets;
    if (auto* kit = world().findObjectOfType<AS_ActionCamera>(); kit && kit->presetCount() > 0) {
        for (int i = 0; i < kit->presetCount(); ++i) presets.push_back(kit->preset(i));
        first = kit->pickPreset();
    } else {
        presets = AS_ActionCamera::defaults();
        first = static_cast<int>(world().time().frameCount % presets.size());
    }
    glm::vec3 centre;
    visualCentre(*man, centre, radius_);
    const auto* b = bullet_.get();
    lineOfFire_ = b ? b->transform().forward() : transform().forward();
    const Framing f = chooseFraming(world(), presets, first, *man, centre, radius_, lineOfFire_,
                                    enemy->transform().position());
    if (f.preset < 0) return;
    preset = f.preset;
    framing_ = presets[static_cast<size_t>(f.preset)];
    side_ = f.side;
    pivot_ = centre;
    orbiting_ = framing_.orbit != 0 && f.clear;
    subject_ = man;
    subjectHits_ = man->getComponent<Hit_Body>();
    world().log().info("bullet camera close-up: " + framing_.name);
    // The camera aims itself from here on: the look-at's slow turn would lag behind the fall.
    if (auto* look = getComponent<smoothlookAtCS>()) look->setEnabled(false);
    transform().setPosition(f.place);
    transform().setRotation(lookAlong(centre - f.place));
}

void myActionCam::lateUpdate() {
    if (!handedBack_ && preset >= 0) keepFramed();
}

void myActionCam::keepFramed() {
    // The man falls: his corpse takes his place (spawned the frame his root goes).
    if (auto* hits = subjectHits_.get(); hits && hits->deadBody) subject_ = hits->deadBody.get();
    GameObject* man = subject_.get();
    if (!man) return;
    glm::vec3 centre;
    float radius = 0;
    visualCentre(*man, centre, radius);
    glm::vec3 at = transform().position();
    if (orbiting_) {
        const float step = framing_.orbit * static_cast<float>(world().time().deltaTime);
        const glm::vec3 next =
            presetPlace(framing_, pivot_, radius_, lineOfFire_, side_, orbited_ + step);
        // The orbit stops short of a wall or a post rather than pass behind it.
        if (sightLines(world(), next, centre, radius, man) == kSightLines) {
            orbited_ += step;
            at = next;
            transform().setPosition(at);
        } else {
            orbiting_ = false;
        }
    }
    const float f =
        1.0f - std::exp(-kFramingRate * static_cast<float>(world().time().unscaledDeltaTime));
    transform().setRotation(glm::slerp(transform().rotation(), lookAlong(centre - at), f));
}

// Counts presses that begin in this frame, so a held finger or button does not skip. Without an
// input service skipping is impossible, but the other ways out still work.
bool myActionCam::skipPressed() const {
    const auto* in = world().service<platform::Input>();
    if (!in) return false;
    if (in->getKeyDown("space") || in->getMouseButtonDown(platform::MouseButton::Left)) return true;
    for (int i = 0; i < in->touchCount(); ++i)
        if (in->getTouch(i).phase == platform::TouchPhase::Began) return true;
    return false;
}

void myActionCam::timescaleFunc2() {
    world().log().info("timescaleFunc2");
    setSpeed(1.0f, kWatchStep);
    invoke("setTimeBack", 1.0);
}

void myActionCam::setTimeBack() {
    if (!handedBack_) world().time().fixedDeltaTime = kNormalPhysicsStep;
    // The last man is down: nothing is left to watch, and the mission's end should follow
    // now rather than after two more seconds and a slow restore over an empty yard.
    if (world().countWithTag("EnemyRoot") == 0) {
        lastManDown();
        return;
    }
    invoke("normalGamePlay", 2.0);
}

void myActionCam::lastManDown() {
    // Back as soon as the last kills are counted (a corpse counts its kill a few seconds
    // after the death), so the result menu's reward has them. The corpses still to count are
    // asked, not the count at the mission's start, which leaves out reserves brought in
    // later. A count that never comes waits no longer than the close-up's own watch would.
    bool countPending = false;
    for (auto* corpse : world().findObjectsOfType<RandomDeathAnims>())
        countPending = countPending || (corpse->AddScore && corpse->isInvoking("AddScoreNow"));
    if (mission::GameController::Instance && countPending && lastManWaits_++ < 30) {
        invoke("lastManDown", 0.1);
        return;
    }
    CameraRestore();
    HandBack();
}

void myActionCam::normalGamePlay() {
    CameraRestore();
}

void myActionCam::restoreViews() {
    // Each camera and listener goes back to what it was at take-over. Handles, not list
    // positions, say which is which, so a camera added or removed meanwhile changes nothing
    // for the others: the player's own view always comes back.
    for (size_t i = 0; i < cams.size(); ++i) {
        if (Camera* cam = cams[i].get();
            cam && !isActionCameraTag(cam->gameObject()) && cameraEnabledTemp[i])
            cam->setEnabled(true);
        if (AudioListener* l = listeners_[i].get()) l->setEnabled(audiolistenerEnabledTemp[i]);
    }
    for (size_t i = 0; i < otherListeners_.size(); ++i)
        if (AudioListener* l = otherListeners_[i].get()) l->setEnabled(otherListenerEnabled_[i]);
    // The bullet's own ear stays behind at the kill while the camera lingers; restoring the
    // states in list order also changes which enabled listener is heard. The player must hear
    // the scene from where he was heard before: that listener goes back on last.
    // (Its mirror of camera onto listener would switch the ear back on: it stops too.)
    for (auto* m : gameObject().getComponentsInChildren<OnlyForActionCameraNew>(true))
        m->setEnabled(false);
    for (AudioListener* l : gameObject().getComponentsInChildren<AudioListener>(true))
        l->setEnabled(false);
    if (AudioListener* before = heardBefore_.get()) {
        before->setEnabled(false);
        before->setEnabled(true);
    }
}

void myActionCam::CameraRestore() {
    world().log().info("camera Restore");
    if (tookOver_) restoreViews();
    // handedBack_ stays false, so update can still cut the linger short, and onDestroy makes the
    // final return to normal speed. At scale 0.3 the 1.5 s linger is 5 real seconds.
    world().destroy(gameObject(), kCameraLinger);
    if (!handedBack_) setSpeed(kRestoreScale, kNormalPhysicsStep);
}

void myActionCam::HandBack() {
    if (handedBack_) return;
    launchBullet();  // a shot skipped while still frozen is still fired
    if (gameObject().parent()) gameObject().setParent(nullptr, true);
    if (tookOver_) restoreViews();
    // Tells onDestroy not to restore the views a second time; cancelling the timers then drops the
    // stages still due.
    handedBack_ = true;
    cancelInvoke();
    normalSpeed(world());
    world().destroy(gameObject());
}

void myActionCam::onDestroy() {
    // However the show ends (its own timers, a scene change, the bullet's object going), the
    // game is left at normal speed with the player's view.
    if (!handedBack_ && tookOver_) restoreViews();
    handedBack_ = true;
    normalSpeed(world());
}

// --- smoothlookAtCS --------------------------------------------------------------------------

void smoothlookAtCS::describe(platform::ClassBuilder<smoothlookAtCS>& c) {
    c.field("target", &smoothlookAtCS::target)
        .field("damping", &smoothlookAtCS::damping)
        .field("smooth", &smoothlookAtCS::smooth)
        .op("targetDestroy", &smoothlookAtCS::targetDestroy);
}

void smoothlookAtCS::start() {
    invoke("targetDestroy", 2.0);
}

void smoothlookAtCS::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const glm::vec3 to = t->transform().position() - transform().position();
    if (glm::length(to) < 1e-4f) return;
    if (smooth) {
        const float f =
            std::clamp(static_cast<float>(world().time().deltaTime) * damping, 0.0f, 1.0f);
        transform().setRotation(glm::slerp(transform().rotation(), lookAlong(to), f));
    } else {
        transform().setRotation(lookAlong(to));
    }
}

// --- CameraAfterHitObject ----------------------------------------------------------------------

void CameraAfterHitObject::describe(platform::ClassBuilder<CameraAfterHitObject>& c) {
    c.op("CameraRestoreUrgently", &CameraAfterHitObject::CameraRestoreUrgently);
}

void CameraAfterHitObject::update() {
    // armed_ limits this to one run; without it each later frame would schedule another restore.
    if (armed_ || gameObject().root()->name() == kCameraBulletClone) return;
    armed_ = true;
    if (auto* cam = getComponent<Camera>()) cam->useBlur = false;
    invoke("CameraRestoreUrgently", 4.0);
}

void CameraAfterHitObject::CameraRestoreUrgently() {
    // After the close-up the root is this object itself; the second look-up covers a camera still
    // sitting below another object.
    auto* cam = gameObject().root()->getComponent<myActionCam>();
    if (!cam) cam = getComponent<myActionCam>();
    if (cam) cam->CameraRestore();
}

// --- CanvasHideOnAcCam -------------------------------------------------------------------------

void CanvasHideOnAcCam::describe(platform::ClassBuilder<CanvasHideOnAcCam>&) {}

void CanvasHideOnAcCam::onEnable() {
    // Look-ups see active objects only: a second enable keeps what the first one hid.
    if (auto* canvas = world().find("Canvas")) findGPCanvas = canvas;
    if (auto* gc = world().find("GameController")) findGC = gc;
    if (findGPCanvas) findGPCanvas->setActive(false);
    if (findGC) findGC->setActive(false);
}

void CanvasHideOnAcCam::onDestroy() {
    // Objects going with the same scene change are left alone.
    for (auto* o : {findGPCanvas.get(), findGC.get()})
        if (o && !o->destroyRequested()) o->setActive(true);
    if (!mission::GameController::isPause) world().time().timeScale = 1.0f;
}

// --- OnlyForActionCameraNew --------------------------------------------------------------------

void OnlyForActionCameraNew::describe(platform::ClassBuilder<OnlyForActionCameraNew>&) {}

void OnlyForActionCameraNew::update() {
    auto* listener = getComponent<AudioListener>();
    auto* cam = getComponent<Camera>();
    if (listener && cam && listener->enabled() != cam->enabled())
        listener->setEnabled(cam->enabled());
}

}  // namespace combat
