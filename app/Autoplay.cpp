#include "app/Autoplay.h"

#include "app/ScreenButtons.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "combat/FPSController.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/sdk/SdkCore.h"
#include "platform/sdk/SdkHost.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "scripting/GamePlayHelp.h"

namespace app {

using platform::GameObject;

namespace {

// How it plays. Angles in degrees, times in seconds, distances in metres.
constexpr double kReadMenu = 1.2;    // a result menu is read before a button is pressed
constexpr double kReadIntro = 2.5;   // the intro is watched a moment before it is skipped
constexpr double kReadLesson = 0.6;  // a tutorial hand is seen before its area is touched
constexpr double kPressAgain = 2.0;  // a press that changed nothing is repeated after this
constexpr int kMenuPressesBeforeGivingUp = 12;         // on one screen, before the run is ended
constexpr float kSearchFovLo = 15, kSearchFovHi = 24;  // the scope while looking for men
constexpr float kAimFovLo = 6.5f, kAimFovHi = 10;      // and while aiming at one
constexpr float kScopedBelow = 45;                     // a view narrower than this is the scope
constexpr int kScanStep = 4;                           // pixels between the search rays
constexpr int kScanRaysPerFrame = 1200;
constexpr float kNestClearance = 4;  // rays start past the sniper's own nest
constexpr float kWindowStep = 0.1f;  // spacing of the rays round a tracked man
constexpr int kWindowHalfWidth = 12, kWindowBelow = 19, kWindowAbove = 9;  // in steps
constexpr float kFineStep = 0.03f;                                         // and round his head
constexpr int kFineHalf = 8;
constexpr int kLostAfterFrames = 40;
constexpr float kStillSpeed = 0.8f;  // a man moving slower than this is standing
constexpr int kStillFrames = 10;
constexpr double kShotSpacing = 1.7;    // game seconds: the bolt is worked between shots
constexpr double kBodyShotAfter = 4.0;  // aiming this long with no head in sight: take the body
constexpr float kAimAbove = 0.03f;      // the plain bullet's drop over the ranges of a mission
constexpr float kGain = 0.6f;           // share of the remaining turn taken each frame
constexpr float kMaxTurnWide = 4.0f, kMaxTurnScoped = 1.2f;  // per frame
constexpr double kLegSeconds = 1.6;                          // one heading of the sweep
constexpr float kSweepPitch = -8;
constexpr float kSweepYaws[] = {0, -25, 25, -50, 50};  // about the heading play began with
constexpr float kDogHeard = 40;  // a dog this close is heard, and looked for where it is

// The prisoner's lock counts too: it only comes on (and so only meets a ray) once no enemy is
// left, and shooting it is then what frees him. A helicopter's hull counts when the
// helicopter is an enemy (an "EnemyRoot" above it; figureOf decides).
bool isEnemyPart(const std::string& tag) {
    return tag == "Enemy" || tag == "EnemyHead" || tag == "EnemySingleHit" || tag == "Dog" ||
           tag == "Lock" || tag == "HeliRocket";
}

// The man a struck part belongs to: the nearest object above it tagged as an enemy's root
// (a lock is its own target).
GameObject* figureOf(GameObject* o) {
    if (o && o->compareTag("Lock")) return o;
    for (; o; o = o->parent())
        if (o->compareTag("EnemyRoot")) return o;
    return nullptr;
}

// The attack dog, when it is close enough to the player's camera to be heard.
GameObject* dogHeard(platform::World& world, const GameObject& eye) {
    GameObject* dog = world.find("Dog");
    if (!dog || !dog->compareTag("EnemyRoot") || !dog->activeInHierarchy()) return nullptr;
    return glm::distance(dog->transform().position(), eye.transform().position()) < kDogHeard
               ? dog
               : nullptr;
}

float heading(const glm::vec3& v) {
    return glm::degrees(std::atan2(v.x, -v.z));
}
float elevation(const glm::vec3& v) {
    return glm::degrees(std::asin(std::clamp(v.y, -1.0f, 1.0f)));
}
float wrap180(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

// The rescue's line asking for the lock to be shot, on screen.
bool lockLineShowing(platform::World& world) {
    for (auto* t : world.findObjectsOfType<platform::Text>())
        if (t->isActiveAndEnabled() && t->text.rfind("SHOOT THE LOCK", 0) == 0) return true;
    return false;
}

}  // namespace

Autoplay::Pace Autoplay::paceOf(Style style) {
    Pace p;  // fast: the defaults
    if (style == Style::Fast) return p;
    p.react = 0.5;
    p.turnWide = 90;
    p.turnScoped = 15;
    p.settle = 0.6;
    p.bodyShots = true;
    p.spread = 0.3f;
    if (style == Style::Human) {
        p.healBelow = 0.35f;
    } else {
        p.waitAfterAlarm = 10;
        p.missShare = 0.5f;
    }
    return p;
}

std::optional<Autoplay::Style> Autoplay::styleNamed(const std::string& name) {
    if (name.empty() || name == "fast") return Style::Fast;
    if (name == "human") return Style::Human;
    if (name == "careless") return Style::Careless;
    return std::nullopt;
}

bool Autoplay::isTarget(const GameObject& part) {
    return isEnemyPart(part.tag());
}

Autoplay::Autoplay(platform::World& world, Style style, unsigned seed)
    : world_(world), style_(style), pace_(paceOf(style)), rng_(seed * 2654435761u + 97u) {
    input_ = world.service<platform::Input>();
    world.addSystem(this);
    world.log().info("autoplay: on");
}

Autoplay::~Autoplay() {
    frontEnd_.finish(world_);  // a campaign cut short still says how far it got
    world_.removeSystem(this);
}

void Autoplay::sceneChanged(platform::World& world) {
    if (noMissionLeft_) {
        frontEnd_.finish(world);
        world.log().info("autoplay: no mission left to play; the run ends");
        world.quit();
    }
    // A new scene: whatever it knew of the last one is gone.
    releaseInputs();
    phase_ = Phase::Waiting;
    player_ = {};
    motor_ = {};
    homeSet_ = false;
    target_ = {};
    menuSeen_.forget();
    lessonSeen_.forget();
    menuPresses_ = 0;
    sweepLeg_ = 0;
    scanIndex_ = 0;
    mission_ = nullptr;
    reported_ = false;
    alarmAt_ = -1;
    offsetDrawn_ = false;
    settledSince_ = -1;
}

void Autoplay::afterUpdate(platform::World& world) {
    if (!input_) input_ = world.service<platform::Input>();
    if (!input_) return;
    if (flight_.play(world, *input_)) return;
    // Presses last one frame, the way a tap or a click does.
    if (fireHeld_) input_->releaseButton("Fire1"), fireHeld_ = false;
    if (scopeTogglePending_) input_->releaseButton("Fire2"), scopeTogglePending_ = false;
    if (wheelHeld_) input_->setAxis("Mouse ScrollWheel", 0), wheelHeld_ = false;

    reportOutcome(world);
    if (mission::FPSInputController::firstFire && alarmAt_ < 0) alarmAt_ = now();
    if (handleMenus(world)) return;
    if (handleTutorial(world)) return;
    play(world);
}

// --- The line at the end of a mission ----------------------------------------------------------

void Autoplay::reportOutcome(platform::World& world) {
    using mission::GameController;
    const GameController* gc = GameController::Instance.get();
    if (gc != mission_) {
        // A mission begins when its controller comes on (the intro's end).
        mission_ = gc;
        reported_ = false;
        missionSince_ = now();
        missionShots_ = 0;
        health_ = 1;
    }
    if (!gc || reported_) return;
    // Read while the HUD shows; the result menu hides it.
    if (auto* bar = world.find("HealthBar")) health_ = game::barScale(bar);
    const bool won = GameController::isMissionComplete, lost = GameController::isGameOver;
    if (!won && !lost) return;
    reported_ = true;
    const float health = lost ? 0.0f : health_;
    // The kills the mission counted (and pays for); waves make the count at the start wrong.
    const int kills = gc->enemyKilled;
    std::printf("bot: result=%s health=%.2f shots=%d kills=%d seconds=%.1f\n", won ? "won" : "lost",
                std::clamp(health, 0.0f, 1.0f), missionShots_, std::max(0, kills),
                now() - missionSince_);
    std::fflush(stdout);
    frontEnd_.missionEnded(world, game::missionNumber(world.activeSceneName()), won);
}

// --- The health kit ----------------------------------------------------------------------------

void Autoplay::heal(platform::World& world) {
    if (pace_.healBelow <= 0 || now() - lastHeal_ < 1.5) return;
    auto* kit = world.find("HealthKitButton");
    if (!kit || !kit->activeInHierarchy()) return;  // no kit left to take
    if (game::barScale(world.find("HealthBar")) >= pace_.healBelow) return;
    input_->pressKey("h");  // down and up within a frame: a key tap
    input_->releaseKey("h");
    lastHeal_ = now();
    world.log().info("autoplay: took a health kit");
}

// --- Menus and the intro ----------------------------------------------------------------------

bool Autoplay::handleMenus(platform::World& world) {
    // A full-screen ad over everything: closed with its button in the top-right corner (the
    // panel's layout: 150 x 52 at 16 from the corner, scaled for screens over 600 pixels).
    if (auto* host = world.service<platform::SdkHost>(); host && host->core().showing()) {
        if (phase_ == Phase::Search || phase_ == Phase::Aim) releaseInputs();
        phase_ = Phase::Menu;
        const auto* screen = world.service<platform::Screen>();
        if (screen && menuSeen_.readFor("AD", now()) >= kReadMenu &&
            now() - lastPress_ >= kPressAgain) {
            const float scale = std::max(1.0f, std::min(screen->width, screen->height) / 600.0f);
            input_->click({screen->width - (16 + 75) * scale, (16 + 26) * scale});
            lastPress_ = now();
            ++presses_;
            world.log().info("autoplay: closed the ad");
        }
        return true;
    }
    if (frontEnd_.play(world, *input_, now())) {
        phase_ = Phase::Menu;
        return true;
    }
    const auto buttons = visibleButtons(world);
    const OnScreen* next = findWord(buttons, "NEXT");
    const OnScreen* menu = findWord(buttons, "MENU");
    const OnScreen* retry = findWord(buttons, "RETRY");
    const OnScreen* resume = findWord(buttons, "RESUME");
    const OnScreen* skip = findWord(buttons, "SKIP");

    const OnScreen* choice = nullptr;
    double readFor = kReadMenu;
    if (resume) {
        choice = resume;  // a pause it did not ask for: carry on
    } else if (next || retry) {
        if (oneMission) {
            if (!world.quitRequested())
                world.log().info("autoplay: the mission is over; the run ends");
            world.quit();
            return true;
        }
        // The success menu: on to the next mission when the scene list has one after this.
        const auto list = world.buildList();
        const int i = world.activeSceneIndex();
        const bool missionFollows =
            i >= 0 && i + 1 < static_cast<int>(list.size()) && list[i + 1].rfind("Level", 0) == 0;
        if (next && missionFollows && !frontEnd_.wantsStore(world)) {
            choice = next;
        } else if (retry) {
            choice = retry;
        } else {
            choice = menu;  // the last mission won, or coins to spend before the next
            noMissionLeft_ = next != nullptr && !missionFollows;
        }
    } else if (skip && !menu) {
        choice = skip;  // the intro's skip (the failure menu's skip-for-an-ad sits beside MENU)
        readFor = kReadIntro;
    }
    if (!choice) {
        if (phase_ == Phase::Menu || phase_ == Phase::Intro) phase_ = Phase::Waiting;
        menuSeen_.forget();
        return false;
    }
    if (phase_ == Phase::Search || phase_ == Phase::Aim) releaseInputs();
    phase_ = choice == skip ? Phase::Intro : Phase::Menu;
    if (menuSeen_.readFor(choice->word, now()) >= readFor && now() - lastPress_ >= kPressAgain) {
        if (++menuPresses_ > kMenuPressesBeforeGivingUp) {
            // A button that leads nowhere: say so and end the run rather than press for ever.
            world.log().error("autoplay: " + choice->word + " changed nothing after " +
                              std::to_string(kMenuPressesBeforeGivingUp) +
                              " presses; the run ends");
            frontEnd_.finish(world);
            world.quit();
            return true;
        }
        input_->click(choice->rect.center());
        lastPress_ = now();
        ++presses_;
        world.log().info("autoplay: pressed " + choice->word);
    }
    return true;
}

// --- The tutorial -----------------------------------------------------------------------------

bool Autoplay::handleTutorial(platform::World& world) {
    auto* help = world.findObjectOfType<scripting::GamePlayHelp>();
    if (!help || !help->isActiveAndEnabled() || help->fireDone) return false;
    const int lesson = help->lessonShown();
    if (phase_ != Phase::Tutorial) releaseInputs();
    phase_ = Phase::Tutorial;
    if (lesson == 0) {
        lessonSeen_.forget();
        return true;  // between lessons: the next hand comes in a moment
    }
    const std::string what = "lesson " + std::to_string(lesson);
    if (lessonSeen_.readFor(what, now()) < kReadLesson || now() - lastPress_ < kPressAgain)
        return true;
    // The lesson's area, in touch coordinates (from the bottom-left).
    const platform::Rect& area = lesson == 1   ? help->leftRect
                                 : lesson == 2 ? help->zoomRect
                                 : lesson == 3 ? help->AimRect
                                               : help->fireRect;
    const auto* screen = world.service<platform::Screen>();
    const float h = screen ? float(screen->height) : 720.0f;
    const glm::vec2 c = area.center();
    input_->tap({c.x, h - c.y});
    lastPress_ = now();
    ++presses_;
    world.log().info("autoplay: touched the " + what + " area");
    return true;
}

// --- Play ---------------------------------------------------------------------------------------

bool Autoplay::isOwnRig(const GameObject& o) const {
    const GameObject* p = player_.get();
    return p && (&o == p || o.isChildOf(*p));
}

void Autoplay::play(platform::World& world) {
    if (!player_) {
        player_ = world.find("Player");
        motor_ = player_ ? player_->getComponent<combat::FPSController>() : nullptr;
    }
    GameObject* camObject = motor_ ? motor_->cameraObject() : nullptr;
    auto* cam = camObject ? camObject->getComponent<platform::Camera>() : nullptr;
    // Only the player's own view is played; a bullet's view, a frozen game or a hidden rig is
    // watched until it hands back.
    if (!cam || !cam->isActiveAndEnabled() || world.time().timeScale <= 0 || covered(world, *cam)) {
        if (phase_ == Phase::Search || phase_ == Phase::Aim) releaseInputs();
        phase_ = Phase::Waiting;
        return;
    }
    if (!homeSet_) {
        glm::vec3 f = camObject->transform().forward();
        f.y = 0;
        if (glm::length(f) > 1e-4f) home_ = glm::normalize(f);
        homeSet_ = true;
        legSince_ = now();
    }
    if (auto* physics = world.service<platform::PhysicsWorld>()) physics->syncTransforms();
    heal(world);
    // A dog heard coming up to the hide-out comes before any man.
    if (target_.figure && target_.figure->name() != "Dog" && dogHeard(world, *camObject))
        target_ = {};
    if (target_.figure && !target_.figure->destroyRequested()) {
        if (phase_ != Phase::Aim)
            aimSince_ = now(), stillSince_ = -1, lostFrames_ = 0,
            lastAim_ = settled_ = target_.point, speed_ = 0;
        phase_ = Phase::Aim;
        aim(world, *cam);
    } else {
        if (phase_ == Phase::Aim) legSince_ = now();  // the man is down: look round from here
        // Asked to shoot the lock: the cell is in the mission's main view, the heading play
        // began with, and the lock stays shootable only a moment, so look there first.
        const bool lockLine = lockLineShowing(world);
        if (lockLine && !lockLineShown_) sweepLeg_ = 0, legSince_ = now();
        lockLineShown_ = lockLine;
        target_ = {};
        phase_ = Phase::Search;
        search(world, *cam);
    }
}

bool Autoplay::covered(platform::World& world, const platform::Camera& cam) const {
    // Another camera drawn over the whole screen after this one (the bullet's, watching a
    // hit): what the player's camera sees is not on screen. One that keeps the picture under
    // it (the rig's GUI camera) hides nothing.
    using platform::CameraClear;
    for (auto* c : world.findObjectsOfType<platform::Camera>())
        if (c != &cam && c->isActiveAndEnabled() && c->depth > cam.depth &&
            c->viewport == glm::vec4(0, 0, 1, 1) && c->clearFlags != CameraClear::DepthOnly &&
            c->clearFlags != CameraClear::Nothing)
            return true;
    return false;
}

bool Autoplay::scanRay(platform::World& world, const glm::vec3& from, const glm::vec3& dir,
                       platform::RaycastHit& hit) {
    auto* physics = world.service<platform::PhysicsWorld>();
    return physics &&
           physics->raycast(from + dir * kNestClearance, dir, 1500.0f, platform::kAllLayers, hit) &&
           hit.object && !isOwnRig(*hit.object);
}

void Autoplay::search(platform::World& world, platform::Camera& cam) {
    if (steadying_) input_->releaseKey("left shift"), steadying_ = false;
    const float fov = cam.fieldOfView;
    const bool person = style_ != Style::Fast;
    // A person looks round with the naked eye and takes the scope once he has seen a man.
    setScope(!person, fov);
    if (!person && fov < kScopedBelow) setZoom(fov, kSearchFovLo, kSearchFovHi);

    // Sweep: one heading after another, each long enough for a full scan of the view.
    if (now() - legSince_ > kLegSeconds) {
        sweepLeg_ = (sweepLeg_ + 1) % static_cast<int>(std::size(kSweepYaws));
        legSince_ = now();
    }
    const float yaw = glm::radians(kSweepYaws[sweepLeg_]), pitch = glm::radians(kSweepPitch);
    const glm::vec3 flat =
        glm::normalize(glm::vec3(home_.x * std::cos(yaw) + home_.z * std::sin(yaw), 0,
                                 -home_.x * std::sin(yaw) + home_.z * std::cos(yaw)));
    glm::vec3 want = flat * std::cos(pitch) + glm::vec3(0, std::sin(pitch), 0);
    const auto& t = cam.transform();
    // A dog coming up to the hide-out is heard barking: look down at it.
    if (GameObject* dog = dogHeard(world, cam.gameObject()))
        want = glm::normalize(dog->transform().position() - t.position());
    const float dt = static_cast<float>(world.time().unscaledDeltaTime);
    turnTowards(t.position(), t.position() + want * 100.0f, t.forward(),
                person               ? (fov < kScopedBelow ? pace_.turnScoped : pace_.turnWide) * dt
                : fov < kScopedBelow ? kMaxTurnScoped * 2
                                     : kMaxTurnWide);

    // Scan the view with rays through a grid of pixels, a share of it each frame, interlaced
    // so every frame looks all over the picture.
    const auto* screen = world.service<platform::Screen>();
    if (!screen) return;
    const long cols = std::max(1, screen->width / kScanStep),
               rows = std::max(1, screen->height / kScanStep);
    const long n = cols * rows;
    const long stride = 7919;  // prime: visits every cell once per pass
    const glm::vec2 centre(screen->width * 0.5f, screen->height * 0.5f);
    float best = 1e9f;
    Candidate found;
    for (int k = 0; k < kScanRaysPerFrame; ++k) {
        const long cell = (scanIndex_++ * stride) % n;
        const glm::vec2 px((cell % cols + 0.5f) * kScanStep, (cell / cols + 0.5f) * kScanStep);
        const platform::Ray ray = cam.screenPointToRay(px);
        platform::RaycastHit hit;
        if (!scanRay(world, ray.origin, ray.direction, hit) || !isTarget(*hit.object)) continue;
        GameObject* figure = figureOf(hit.object);
        if (!figure) continue;
        // A helicopter is taken before the men: a gunship's strafing run costs more than any
        // rifleman, and an escape helicopter on the pad is the commander's way out. Once the
        // alarm is up a dog in sight comes first of all: it is running at the hide-out.
        const bool dog = hit.object->compareTag("Dog") || figure->name() == "Dog";
        const float off =
            glm::length(px - centre) * (hit.object->compareTag("HeliRocket") ? 0.2f : 1.0f) -
            (dog && mission::FPSInputController::firstFire ? 1e6f : 0.0f);
        if (off < best) best = off, found = {platform::Ref<GameObject>(figure), hit.point};
    }
    if (scanIndex_ >= n * 64) scanIndex_ %= n;
    if (found.figure) {
        target_ = found;
        targetSince_ = now();
        offsetDrawn_ = false;
        settledSince_ = -1;
        world.log().info("autoplay: a man in sight, " +
                         std::to_string(static_cast<int>(glm::length(found.point - t.position()))) +
                         " m");
    }
}

Autoplay::Sight Autoplay::look(platform::World& world, platform::Camera& cam) {
    Sight s;
    const auto& t = cam.transform();
    const glm::vec3 eye = t.position();
    const glm::vec3 right = t.right(), up = t.up();
    glm::vec3 headSum(0), bodySum(0);
    int heads = 0, bodies = 0;
    for (int j = -kWindowBelow; j <= kWindowAbove; ++j)
        for (int i = -kWindowHalfWidth; i <= kWindowHalfWidth; ++i) {
            const glm::vec3 p =
                target_.point + right * (float(i) * kWindowStep) + up * (float(j) * kWindowStep);
            const glm::vec3 dir = glm::normalize(p - eye);
            platform::RaycastHit hit;
            if (!scanRay(world, eye, dir, hit) || !isTarget(*hit.object)) continue;
            if (figureOf(hit.object) != target_.figure.get()) continue;
            if (hit.object->compareTag("EnemyHead"))
                headSum += hit.point, ++heads;
            else
                bodySum += hit.point, ++bodies;
        }
    // The middle of what shows of him: his chest standing in the open, his head and
    // shoulders over a wall.
    if (bodies > 0) s.body = true, s.bodyCentre = (bodySum + headSum) / float(bodies + heads);
    if (heads > 0) {
        // A finer look at the head, so the aim point does not hop with the coarse grid.
        const glm::vec3 coarse = headSum / float(heads);
        glm::vec3 fine(0);
        int n = 0;
        for (int j = -kFineHalf; j <= kFineHalf; ++j)
            for (int i = -kFineHalf; i <= kFineHalf; ++i) {
                const glm::vec3 p =
                    coarse + right * (float(i) * kFineStep) + up * (float(j) * kFineStep);
                platform::RaycastHit hit;
                if (scanRay(world, eye, glm::normalize(p - eye), hit) &&
                    hit.object->compareTag("EnemyHead") &&
                    figureOf(hit.object) == target_.figure.get())
                    fine += hit.point, ++n;
            }
        s.seen = s.head = true;
        s.aim = (n > 0 ? fine / float(n) : coarse) + glm::vec3(0, kAimAbove, 0);
    } else if (bodies > 0) {
        s.seen = true;
        s.aim = bodySum / float(bodies);
    }
    return s;
}

void Autoplay::aim(platform::World& world, platform::Camera& cam) {
    const Sight s = look(world, cam);
    if (style_ != Style::Fast) {
        aimAsAPerson(world, cam, s);
        return;
    }
    const auto& t = cam.transform();
    const float fov = cam.fieldOfView;
    if (!s.seen) {
        holdStill();
        if (++lostFrames_ > kLostAfterFrames) {
            world.log().info("autoplay: lost sight of him");
            target_ = {};
        }
        return;
    }
    lostFrames_ = 0;
    // Standing or moving: how far the aim point went this frame.
    const float dt = static_cast<float>(world.time().deltaTime);
    if (dt > 1e-5f) {
        // How fast the middle of his motion drifts: a man firing or nodding stays where he
        // is, a man walking does not.
        const glm::vec3 before = settled_;
        settled_ += (s.aim - settled_) * 0.15f;
        speed_ += (glm::length(settled_ - before) / dt - speed_) * 0.25f;
        if (speed_ > kStillSpeed)
            stillSince_ = -1;
        else if (stillSince_ < 0)
            stillSince_ = static_cast<double>(world.time().frameCount);
    }
    lastAim_ = s.aim;
    target_.point = s.aim;
    if (s.head) headSeen_ = now();

    const float err = glm::degrees(std::acos(
        std::clamp(glm::dot(glm::normalize(s.aim - t.position()), t.forward()), -1.0f, 1.0f)));
    setScope(true, fov);
    const bool scoped = fov < kScopedBelow;
    if (scoped && err < 2.5f) setZoom(fov, kAimFovLo, kAimFovHi);
    if (scoped && !steadying_)
        input_->pressKey("left shift"), steadying_ = true;  // hold the breath
    turnTowards(t.position(), s.aim, t.forward(), scoped ? kMaxTurnScoped : kMaxTurnWide);

    // Fire when the centre of the scope rests on him, the way the rifle itself will see it.
    const bool still =
        stillSince_ >= 0 && double(world.time().frameCount) - stillSince_ >= kStillFrames;
    const bool zoomed = scoped && fov <= kAimFovHi + 0.5f;
    const bool steady = std::abs(pending_[0].x) + std::abs(pending_[0].y) < 0.02f;
    if (!still || !zoomed || !steady || world.time().time - lastShot_ < kShotSpacing) return;
    auto* physics = world.service<platform::PhysicsWorld>();
    auto centre = physics ? physics->raycast(t.position(), t.forward()) : std::nullopt;
    if (!centre || !centre->object || figureOf(centre->object) != target_.figure.get()) return;
    const bool onLock = centre->object->compareTag("Lock");
    // One hit on a lock or a helicopter's hull does it, as on a head.
    const bool onHead = centre->object->compareTag("EnemyHead") || onLock ||
                        centre->object->compareTag("HeliRocket");
    const bool bodyWillDo =
        now() - headSeen_ > kBodyShotAfter && now() - aimSince_ > kBodyShotAfter;
    if (!onHead && !(bodyWillDo && isTarget(*centre->object))) return;
    pressFire();
    lastShot_ = world.time().time;
    world.log().info(std::string("autoplay: shot ") + std::to_string(shots_) +
                     (onLock   ? " at the lock, "
                      : onHead ? " at a head, "
                               : " at a body, ") +
                     std::to_string(static_cast<int>(centre->distance)) + " m");
}

// A person's aim: a moment to see him, turns no faster than hands do, the scope once roughly
// on him, a breath held and a still moment on the mark, then the shot wherever the error of
// the moment puts it. It does not check the shot before it fires: a person cannot.
void Autoplay::aimAsAPerson(platform::World& world, platform::Camera& cam, const Sight& s) {
    const auto& t = cam.transform();
    const float fov = cam.fieldOfView;
    const bool scoped = fov < kScopedBelow;
    if (!s.seen) {
        holdStill();
        settledSince_ = -1;
        if (++lostFrames_ > kLostAfterFrames) {
            world.log().info("autoplay: lost sight of him");
            target_ = {};
        }
        return;
    }
    lostFrames_ = 0;
    const glm::vec3 mark = pace_.bodyShots && s.body ? s.bodyCentre : s.aim;
    target_.point = mark;
    const bool waiting = now() - targetSince_ < pace_.react ||
                         (alarmAt_ >= 0 && now() - alarmAt_ < pace_.waitAfterAlarm);
    if (waiting) {
        holdStill();
        return;
    }
    if (!offsetDrawn_) {
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        const float a = u(rng_) * glm::two_pi<float>();
        float r = pace_.spread * std::sqrt(u(rng_));
        if (pace_.missShare > 0 && u(rng_) < pace_.missShare) r = 1.2f + 0.6f * u(rng_);
        offset_ = {r * std::cos(a), r * std::sin(a)};
        offsetDrawn_ = true;
    }
    const glm::vec3 point = mark + t.right() * offset_.x + t.up() * offset_.y;
    const glm::vec3 to = point - t.position();
    const float dist = glm::length(to);
    const float err = glm::degrees(
        std::acos(std::clamp(glm::dot(to / std::max(dist, 1e-4f), t.forward()), -1.0f, 1.0f)));
    if (!scoped && err < 6) setScope(true, fov);
    if (scoped && err > 12) setScope(false, fov);  // lost him in the scope: look wide again
    if (scoped && err < 2.5f) setZoom(fov, kAimFovLo, kAimFovHi);
    const float dt = static_cast<float>(world.time().unscaledDeltaTime);
    turnTowards(t.position(), point, t.forward(),
                (scoped ? pace_.turnScoped : pace_.turnWide) * dt);

    const float off = dist * std::tan(glm::radians(err));  // metres at the target
    const bool zoomed = scoped && fov <= kAimFovHi + 0.5f;
    // On the mark: a person settles within a hand's breadth and keeps settling through the
    // small wobble of a breathing man; he starts again only when the mark runs away.
    const bool onMark = off < (settledSince_ < 0 ? 0.1f : 0.3f);
    if (!zoomed || !onMark) {
        settledSince_ = -1;
        if (steadying_) input_->releaseKey("left shift"), steadying_ = false;
        return;
    }
    if (!steadying_) input_->pressKey("left shift"), steadying_ = true;
    if (settledSince_ < 0) settledSince_ = now();
    if (now() - settledSince_ < pace_.settle || world.time().time - lastShot_ < kShotSpacing)
        return;
    pressFire();
    lastShot_ = world.time().time;
    offsetDrawn_ = false;
    settledSince_ = -1;
    world.log().info("autoplay: shot " + std::to_string(shots_) + " at a body, " +
                     std::to_string(static_cast<int>(dist)) + " m");
}

// --- Hands ----------------------------------------------------------------------------------

void Autoplay::turnTowards(const glm::vec3& from, const glm::vec3& to, const glm::vec3& forward,
                           float maxDegrees) {
    auto* motor = motor_.get();
    if (!motor) return;
    const glm::vec3 want = glm::normalize(to - from);
    // What is left to turn, less the turn already given and not yet shown (the controls pass
    // the look axes on to the motor one frame later).
    glm::vec2 err(wrap180(heading(want) - heading(forward)), elevation(want) - elevation(forward));
    err -= pending_[0];
    glm::vec2 cmd = glm::clamp(err * kGain, glm::vec2(-maxDegrees), glm::vec2(maxDegrees));
    // Degrees a unit of the look axes turns the view now.
    const float perUnit = input_->lookScale() * motor->lookSpeed * motor->sensitivity;
    if (perUnit <= 1e-6f) cmd = glm::vec2(0);
    pending_[1] = pending_[0];
    pending_[0] = cmd;
    input_->setAxis("Mouse X", perUnit > 1e-6f ? cmd.x / perUnit : 0);
    input_->setAxis("Mouse Y", perUnit > 1e-6f ? cmd.y / perUnit : 0);
}

void Autoplay::holdStill() {
    pending_[1] = pending_[0];
    pending_[0] = glm::vec2(0);
    input_->setAxis("Mouse X", 0);
    input_->setAxis("Mouse Y", 0);
}

void Autoplay::setScope(bool up, float fov) {
    const bool scoped = fov < kScopedBelow;
    if (up == scoped || now() - scopeToggled_ < 0.6) return;
    input_->pressButton("Fire2");
    scopeTogglePending_ = true;
    scopeToggled_ = now();
}

void Autoplay::setZoom(float fov, float lo, float hi) {
    if (zoomCooldown_ > 0) {
        --zoomCooldown_;
        return;
    }
    // One notch at a time, then a moment for the picture to settle before the next.
    float notch = 0;
    if (fov > hi)
        notch = 1;
    else if (fov < lo)
        notch = -1;
    if (notch == 0) return;
    input_->setAxis("Mouse ScrollWheel", notch);
    wheelHeld_ = true;
    zoomCooldown_ = 5;
}

void Autoplay::pressFire() {
    holdStill();
    input_->pressButton("Fire1");
    fireHeld_ = true;
    ++shots_;
    ++missionShots_;
}

void Autoplay::releaseInputs() {
    if (!input_) return;
    holdStill();
    pending_[0] = pending_[1] = glm::vec2(0);
    if (steadying_) input_->releaseKey("left shift"), steadying_ = false;
    if (fireHeld_) input_->releaseButton("Fire1"), fireHeld_ = false;
    if (wheelHeld_) input_->setAxis("Mouse ScrollWheel", 0), wheelHeld_ = false;
}

}  // namespace app
