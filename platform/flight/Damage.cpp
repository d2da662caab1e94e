/*
 * Delivers damage as a message and keeps the cause of the delivery in progress in one reference
 * shared by the file. An explosion first walks the world's objects from the roots, noting those in
 * range with their distances, and then sends each its share through sendDamage.
 */
#include "platform/flight/Damage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/World.h"

namespace platform::flight {

namespace {
Ref<GameObject> currentSource;

void gather(GameObject& o, const glm::vec3& center, float radius,
            std::vector<std::pair<Ref<GameObject>, float>>& out) {
    // Returning here skips the whole subtree, so children of an inactive or doomed object are not
    // reached.
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    if (takesDamage(o)) {
        const float d = glm::length(o.transform().position() - center);
        if (d <= radius) out.emplace_back(Ref<GameObject>(o), d);
    }
    for (GameObject* child : o.children()) gather(*child, center, radius, out);
}
}  // namespace

GameObject* damageSource() {
    return currentSource.get();
}

bool takesDamage(const GameObject& o) {
    for (auto& c : o.components())
        if (!c->destroyRequested_ && c->classInfo().operation(kApplyDamage)) return true;
    return false;
}

int sendDamage(GameObject& target, int damage, GameObject* source) {
    // Deliveries can nest (a target that explodes as it dies): keep the outer source.
    Ref<GameObject> outer = currentSource;
    currentSource = Ref<GameObject>(source);
    const int told = target.sendMessage(kApplyDamage, damage);
    currentSource = outer;
    return told;
}

int explode(World& world, const glm::vec3& center, float radius, int damage, GameObject* source) {
    if (radius <= 0 || damage <= 0) return 0;
    std::vector<std::pair<Ref<GameObject>, float>> hit;
    for (GameObject* root : world.roots()) gather(*root, center, radius, hit);
    // Held as a Ref because the blast may destroy the shooter too; it is looked up afresh for each
    // target.
    Ref<GameObject> shooter(source);
    int told = 0;
    for (auto& [target, distance] : hit) {
        GameObject* o = target.get();
        if (!o || o->destroyRequested()) continue;
        const float share = 1.0f - distance / radius;
        // With damage 50 and radius 15, a target 6 away has a share of 0.6 and takes 30. At
        // exactly 15 the share is 0 and max raises the amount to 1.
        const int amount = std::max(1, static_cast<int>(std::lround(damage * share)));
        if (sendDamage(*o, amount, shooter.get()) > 0) ++told;
    }
    return told;
}

void ExplosionDamage::describe(ClassBuilder<ExplosionDamage>& c) {
    c.field("Damage", &ExplosionDamage::Damage).field("Radius", &ExplosionDamage::Radius);
}

void ExplosionDamage::start() {
    explode(world(), transform().position(), Radius, Damage, source.get());
}

}  // namespace platform::flight
