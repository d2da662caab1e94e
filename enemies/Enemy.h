#pragma once
// A free wanderer: it runs (clip "Run" on `Myself`) towards a random point of the map, level
// with where it is, and picks another one every few hundred frames. It knows no navigation
// mesh; maps give it open ground.
#include <glm/glm.hpp>

#include <vector>

#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace enemies {

class Enemy : public platform::Component {
    KV_COMPONENT(Enemy)
  public:
    platform::Ref<platform::GameObject> Myself;     // the object whose animation plays
    float Speed = 3;                                // metres per second
    std::vector<platform::SoundRef> footstepSound;  // kept for the scenes; nothing plays them
    glm::vec3 targetPosition{0};
    int timethink = 0;  // frames until the next target

    static void describe(platform::ClassBuilder<Enemy>& c);

    void start() override;
    void update() override;

  private:
    void run();
    OnceLog reported_;
};

}  // namespace enemies
