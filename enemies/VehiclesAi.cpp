/*
 * Runs a vehicle's patrol as a loop of drive, wait and pick. `SelectFirstDest` chooses a
 * destination and raises `getInDestSelection`; `update` drives there and, on arrival, lowers the
 * flag and schedules the next `SelectFirstDest`. The flag therefore means that this arrival has
 * not been handled yet, and it keeps the loop to one pending pick.
 */
#include "enemies/VehiclesAi.h"

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace enemies {

void VehiclesAi::describe(platform::ClassBuilder<VehiclesAi>& c) {
    c.field("AllDestinations", &VehiclesAi::AllDestinations)
        .field("patrolPointLeastDelay", &VehiclesAi::patrolPointLeastDelay)
        .field("patrolPointMostDelay", &VehiclesAi::patrolPointMostDelay)
        .field("patrolspeed", &VehiclesAi::patrolspeed)
        .field("patrolPointDist", &VehiclesAi::patrolPointDist)
        .field("isStaticEnemy", &VehiclesAi::isStaticEnemy)
        .field("navAgent", &VehiclesAi::navAgent)
        .field("currentDest", &VehiclesAi::currentDest)
        .field("getInDestSelection", &VehiclesAi::getInDestSelection)
        .op("SelectFirstDest", &VehiclesAi::SelectFirstDest);
}

void VehiclesAi::start() {
    navAgent = getComponent<platform::NavMeshAgent>();
    if (auto* agent = navAgent.get()) agent->speed = patrolspeed;
    // The only entry to the loop: a static vehicle never gets a destination.
    if (!isStaticEnemy) invoke("SelectFirstDest", 0);
}

void VehiclesAi::SelectFirstDest() {
    // Removed destinations are not candidates; with none left the vehicle stays put.
    std::vector<platform::GameObject*> live;
    for (auto& d : AllDestinations)
        if (auto* o = d.get(); o && !o->destroyRequested()) live.push_back(o);
    // Nothing further is scheduled, so the patrol ends here for good.
    if (live.empty()) return;
    // The destination just reached may be drawn again; the vehicle then waits once more without
    // driving.
    currentDest =
        live[static_cast<size_t>(world().random().range(0, static_cast<int>(live.size())))];
    getInDestSelection = true;
}

void VehiclesAi::update() {
    if (isStaticEnemy) return;
    platform::GameObject* dest = currentDest.get();
    platform::NavMeshAgent* agent = navAgent.get();
    if (!dest || !agent) return;
    const glm::vec3 to = dest->transform().position();
    if (glm::distance(transform().position(), to) <= patrolPointDist) {
        // Already waiting: without this test every frame of the wait would schedule another pick.
        if (!getInDestSelection) return;
        // A wait of least .. most − 1 whole seconds (none when the range is empty).
        const int lo = patrolPointLeastDelay, hi = patrolPointMostDelay;
        // Delays of 2 and 5 give 2, 3 or 4 s. When most is not above least, the wait is least
        // itself, so 3 and 3 give 3 s, and a negative least becomes 0.
        const int wait = hi > lo ? world().random().range(lo, hi) : std::max(lo, 0);
        invoke("SelectFirstDest", wait);
        getInDestSelection = false;
        agent->stop();
        return;
    }
    // Set again each frame, so a change of `patrolspeed` takes effect on the way.
    agent->speed = patrolspeed;
    // Undoes the `stop` of the last arrival before the next leg.
    agent->resume();
    // A path search costs: ask again only when the destination is not the one in hand.
    if (glm::distance(agent->destination(), to) > 0.01f ||
        !(agent->hasPath() || agent->pathPending()))
        agent->setDestination(to);
}

}  // namespace enemies
