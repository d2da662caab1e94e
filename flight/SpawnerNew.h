#pragma once
// Keeps enemyCount enemies (objects tagged "Enemy") in the air: every timeSpawnMax frames
// (10 when that is 0 or less) while fewer are alive, a copy of the template Objectman appears
// at the spawner plus (x, 20, z), x and z whole numbers in [-radiun, radiun), its scale
// (s, x, x) with s in 5..19 and x its own scale's x. No Objectman: nothing spawns; radiun 0
// or less: no spread.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace flight {

class SpawnerNew : public platform::Component {
    KV_COMPONENT(SpawnerNew)
  public:
    platform::TemplateRef Objectman;  // the template to copy (its copies are "<root>(Clone)")
    float timeSpawn = 0;
    int timeSpawnMax = 0;
    float enemyCount = 0;
    int radiun = 0;

    static void describe(platform::ClassBuilder<SpawnerNew>& c);
    void start() override;
    void update() override;
    int spawned() const { return spawned_; }

  private:
    int spawned_ = 0;
};

}  // namespace flight
