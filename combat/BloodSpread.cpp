#include "combat/BloodSpread.h"

#include "platform/core/World.h"
#include "platform/render/RenderComponents.h"

namespace combat {

namespace {
constexpr float kGrowFor = 30;        // seconds
constexpr float kGrowthRate = 0.01f;  // scale per second, each axis
constexpr float kDarkenStep = 0.5f;   // alpha per frame once due
}  // namespace

void BloodSpread::describe(platform::ClassBuilder<BloodSpread>& c) {
    c.field("myTimer", &BloodSpread::myTimer);
}

void BloodSpread::start() {
    myRenderer = getComponent<platform::MeshRenderer>();
    if (!myRenderer) myRenderer = gameObject().getComponentInChildren<platform::MeshRenderer>();
}

void BloodSpread::update() {
    const float dt = static_cast<float>(world().time().deltaTime);
    myTimer += dt;
    // A fresh draw each frame: the pool darkens as soon as one of them falls below the timer.
    const int due = world().random().range(3, 7);
    if (auto* r = myRenderer.get(); r && myTimer > static_cast<float>(due) && r->color.a < 1)
        r->color.a += kDarkenStep;
    if (myTimer < kGrowFor)
        transform().setLocalScale(transform().localScale() + glm::vec3(kGrowthRate * dt));
}

}  // namespace combat
