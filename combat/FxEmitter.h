#pragma once
// Effects on templates. FxEmitter throws one burst where its object appears, facing along the
// object's forward (an impact's copy is turned to the struck surface's normal): `effect` is a
// surface tag ("Metal", "Concrete", "RedRock", "Snow", "Wood", "DirtAndDust"), "Blood",
// "MuzzleFlash" or "Explosion". DustTrail kicks up dust behind a vehicle while it moves.
// Both only draw: they never change what the game does.
#include <glm/glm.hpp>

#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"

namespace combat {

class FxEmitter : public platform::Component {
    KV_COMPONENT(FxEmitter)
  public:
    std::string effect = "DirtAndDust";
    float size = 1;

    static void describe(platform::ClassBuilder<FxEmitter>& c);
    void start() override;
};

class DustTrail : public platform::Component {
    KV_COMPONENT(DustTrail)
  public:
    float rear = 2;         // metres behind the object's origin, where the wheels throw it up
    float width = 1.7f;     // between the two wheel tracks
    float spacing = 3.5f;   // metres travelled between puffs
    float minSpeed = 1.5f;  // m/s: slower than this raises nothing
    float puffSize = 3;
    glm::vec4 color{0.8f, 0.72f, 0.6f, 0.6f};

    static void describe(platform::ClassBuilder<DustTrail>& c);
    void update() override;

  private:
    bool placed_ = false;
    glm::vec3 last_{0};
    float travelled_ = 0;
    bool left_ = false;
};

}  // namespace combat
