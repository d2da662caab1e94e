/*
 * Counts frames and, when too few enemies are alive, builds another from the template above the
 * spawner, whose own mesh is hidden at start.
 */
#include "flight/SpawnerNew.h"

#include "platform/core/World.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneFiles.h"

namespace flight {

void SpawnerNew::describe(platform::ClassBuilder<SpawnerNew>& c) {
    c.field("Objectman", &SpawnerNew::Objectman)
        .field("timeSpawn", &SpawnerNew::timeSpawn)
        .field("timeSpawnMax", &SpawnerNew::timeSpawnMax)
        .field("enemyCount", &SpawnerNew::enemyCount)
        .field("radiun", &SpawnerNew::radiun);
}

void SpawnerNew::start() {
    if (auto* r = getComponent<platform::MeshRenderer>()) r->visible = false;
}

void SpawnerNew::update() {
    platform::World& w = world();
    const auto alive = static_cast<float>(w.countWithTag("Enemy"));
    // Counts on while enough enemies are alive too, so after a long full spell a lost one is
    // replaced at the first update that finds it missing, not after a fresh wait.
    timeSpawn += 1;
    const int limit = timeSpawnMax > 0 ? timeSpawnMax : 10;
    if (!(enemyCount > alive) || timeSpawn < static_cast<float>(limit)) return;
    if (Objectman.empty()) return;
    glm::vec3 offset{0, 20, 0};
    if (radiun > 0) {
        offset.x = static_cast<float>(w.random().range(-radiun, radiun));
        offset.z = static_cast<float>(w.random().range(-radiun, radiun));
    }
    platform::GameObject* copy =
        platform::instantiate(w, Objectman, transform().position() + offset, glm::quat(1, 0, 0, 0));
    // Reset before the check on copy, so a template that fails to build is tried again after a
    // full wait, not every frame.
    timeSpawn = 0;
    if (!copy) return;  // the template could not be built (logged)
    const float x = copy->transform().localScale().x;
    copy->transform().setLocalScale({static_cast<float>(w.random().range(5, 20)), x, x});
    ++spawned_;
}

}  // namespace flight
