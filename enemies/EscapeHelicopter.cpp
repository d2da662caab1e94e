#include "enemies/EscapeHelicopter.h"

#include "enemies/EnemyKit.h"
#include "mission/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace enemies {

using platform::GameObject;

namespace {
// A handle to someone who may have been killed: his object is gone, or on its way out.
GameObject* living(const platform::Ref<GameObject>& r) {
    GameObject* o = r.get();
    return o && !o->destroyRequested() ? o : nullptr;
}
}  // namespace

// --- Boarding ------------------------------------------------------------------------------

void SoldierReachHeli::describe(platform::ClassBuilder<SoldierReachHeli>& c) {
    c.field("heliSoldier", &SoldierReachHeli::heliSoldier)
        .field("Heli", &SoldierReachHeli::Heli)
        .field("rotator", &SoldierReachHeli::rotator)
        .op("FlyHeli", &SoldierReachHeli::FlyHeli);
}

void SoldierReachHeli::update() {
    if (boarded_) return;
    GameObject* soldier = living(heliSoldier);
    if (!soldier || !soldier->activeInHierarchy()) return;
    // A helicopter already brought down takes nobody aboard: he stays and fights.
    if (!living(Heli)) return;
    if (glm::distance(transform().position(), soldier->transform().position()) > kBoardingDistance)
        return;
    boarded_ = true;  // he boards once; a second soldier is not expected
    soldier->setActive(false);
    if (auto* r = living(rotator))
        if (auto* rotor = r->getComponent<StartHeli>()) rotor->setEnabled(true);
    invoke("FlyHeli", kTakeOffDelay);
}

void SoldierReachHeli::FlyHeli() {
    if (auto* h = living(Heli))
        if (auto* fly = h->getComponent<FlyHeliAtPath>()) fly->setEnabled(true);
}

// --- Rotors -------------------------------------------------------------------------------

void StartHeli::describe(platform::ClassBuilder<StartHeli>& c) {
    c.field("topFan", &StartHeli::topFan)
        .field("backFan", &StartHeli::backFan)
        .field("speedTopFan", &StartHeli::speedTopFan)
        .field("speedBackFan", &StartHeli::speedBackFan)
        .field("activeMyRootSound", &StartHeli::activeMyRootSound);
}

void StartHeli::start() {
    if (!soundOn(world()) || !activeMyRootSound) return;
    GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    if (auto* a = root->getComponent<platform::AudioSource>()) a->setEnabled(true);
}

void StartHeli::update() {
    if (auto* t = topFan.get()) t->transform().rotate({0, speedTopFan, 0});
    if (auto* b = backFan.get()) b->transform().rotate({speedBackFan, 0, 0});
}

// --- The escape -----------------------------------------------------------------------------

void FlyHeliAtPath::describe(platform::ClassBuilder<FlyHeliAtPath>& c) {
    c.field("targetPoints", &FlyHeliAtPath::targetPoints)
        .atLeast(2)
        .field("heliMovmentSpeed", &FlyHeliAtPath::heliMovmentSpeed)
        .field("currentPoint", &FlyHeliAtPath::currentPoint)
        .field("BaseCommanderInfo", &FlyHeliAtPath::BaseCommanderInfo)
        .field("moveTrue", &FlyHeliAtPath::moveTrue);
}

GameObject* FlyHeliAtPath::point(int index) const {
    if (index < 0 || index >= static_cast<int>(targetPoints.size())) return nullptr;
    return targetPoints[static_cast<size_t>(index)].get();
}

void FlyHeliAtPath::move(const glm::vec3& delta) {
    // A body is moved through the simulation, so that what it carries moves with it.
    if (auto* rb = getComponent<platform::Rigidbody>())
        rb->movePosition(transform().position() + delta);
    else
        transform().translate(delta);
}

void FlyHeliAtPath::update() {
    const float dt = static_cast<float>(world().time().deltaTime);
    platform::Transform& t = transform();

    // 1-2. Climb, or turn to the point and, once the way is seen, fly on.
    if (currentPoint == 0) {
        move(t.up() * (kClimbSpeed * dt));
    } else if (GameObject* p = point(currentPoint)) {
        glm::quat look;
        if (lookRotation(p->transform().position() - t.position(), look))
            t.setRotation(glm::slerp(t.rotation(), look, std::min(1.0f, dt)));
        if (moveTrue) {
            move(t.forward() * (heliMovmentSpeed * dt));
            game::setActive(BaseCommanderInfo, true);
        }
    }

    // 3. The next point, never past the last.
    if (GameObject* p = point(currentPoint);
        p && glm::distance(p->transform().position(), t.position()) <= kReach &&
        currentPoint + 1 < static_cast<int>(targetPoints.size()))
        ++currentPoint;

    // 4. What lies ahead: its own body parts do not count.
    if (auto* physics = world().service<platform::PhysicsWorld>()) {
        const glm::vec3 from = t.position() + glm::vec3(0, kRayLift, 0);
        for (const auto& hit : physics->raycastAll(from, t.forward())) {
            if (!hit.object || hit.object == &gameObject() || hit.object->isChildOf(gameObject()))
                continue;
            world().log().info(hit.object->tag());
            if (hit.object->compareTag("HelIForwardPoint")) moveTrue = true;
            break;
        }
    }

    // 5. The escape point reached: the target got away.
    if (GameObject* escape = point(1);
        escape && glm::distance(escape->transform().position(), t.position()) <= kReach)
        if (mission::GameController::setGameOver())
            mission::GameController::isMissionFailedUnKilled = true;
}

}  // namespace enemies
