#pragma once
// The warning a player gets before he is hit: an enemy round that passes within `radius` of
// where he hears from (the listener) makes its crack once, at the point where it came
// closest. On the enemy bullet, beside its damage; a round that meets the player cracks too.
#include <glm/vec3.hpp>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"

namespace enemies {

class BulletCrack : public platform::Component {
    KV_COMPONENT(BulletCrack)
  public:
    platform::SoundRef crack;
    float radius = 4;  // metres

    static void describe(platform::ClassBuilder<BulletCrack>& c);
    void start() override;
    void lateUpdate() override;

    // The point of the segment [a, b] nearest to p.
    static glm::vec3 nearestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

  private:
    glm::vec3 last_{0};
    bool cracked_ = false;
};

}  // namespace enemies
