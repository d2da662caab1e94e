#include "app/FlightAutoplay.h"

#include <algorithm>
#include <cmath>

#include "flight/GameUI.h"
#include "platform/flight/FlightSystem.h"
#include "platform/flight/TargetIndicator.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

namespace app {

namespace {
constexpr double kReadMenu = 1.2;  // seconds a menu is read before its button is pressed
constexpr float kLeadSeconds = 0.6f;
}  // namespace

bool FlightAutoplay::play(platform::World& world, platform::Input& input) {
    if (world.sceneLoadCount() != scene_) {
        scene_ = world.sceneLoadCount();
        release(input);
        menuSince_ = -1;
        lastTarget_ = {};
    }
    auto* hud = world.findObjectOfType<flight::GameUI>();
    if (!hud) return false;
    if (fireHeld_) input.releaseButton("Fire1"), fireHeld_ = false;

    if (hud->Mode != flight::GameUI::kPlaying) {
        release(input);
        const double now = world.time().unscaledTime;
        if (menuSince_ < 0) menuSince_ = now;
        if (now - menuSince_ >= kReadMenu) {
            // Game over: Restart, the first button (the layout the HUD draws it at); paused:
            // Resume, in the same place.
            const auto& screen = input.screen();
            input.click({screen.width / 2.0f, screen.height / 2.0f + 70});
            menuSince_ = now;
        }
        return true;
    }
    menuSince_ = -1;
    fly(world, input);
    return true;
}

void FlightAutoplay::release(platform::Input& input) {
    if (fireHeld_) input.releaseButton("Fire1");
    if (turnLeft_) input.releaseKey("q");
    if (turnRight_) input.releaseKey("e");
    fireHeld_ = turnLeft_ = turnRight_ = false;
    input.setAxis("Horizontal", 0);
    input.setAxis("Vertical", 0);
}

void FlightAutoplay::fly(platform::World& world, platform::Input& input) {
    platform::GameObject* me = world.findWithTag("Player");
    if (!me) return release(input);
    const platform::Transform& t = me->transform();
    // The nearest enemy in sight.
    platform::GameObject* target = nullptr;
    float best = 1e9f;
    for (platform::GameObject* e : world.findAllWithTag("Enemy")) {
        const float d = glm::length(e->transform().position() - t.position());
        if (d < best) best = d, target = e;
    }
    if (!target) return release(input);
    // Lead it by how it moved since the last frame.
    glm::vec3 aim = target->transform().position();
    const float dt = static_cast<float>(world.time().deltaTime);
    if (lastTarget_.get() == target && dt > 0) aim += (aim - lastTargetPos_) / dt * kLeadSeconds;
    lastTarget_ = platform::Ref<platform::GameObject>(target);
    lastTargetPos_ = target->transform().position();

    // Stick: bank into the turn and pull the nose onto the aim point (W pushes it down).
    const glm::vec3 local = glm::inverse(t.rotation()) * glm::normalize(aim - t.position());
    const float yawErr = std::atan2(local.x, -local.z);
    const float pitchErr = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z));
    const float bank = std::asin(std::clamp(-t.right().y, -1.0f, 1.0f));
    const float wantBank = std::clamp(yawErr * 1.6f, -1.2f, 1.2f);
    input.setAxis("Horizontal", std::clamp((wantBank - bank) * 2.5f, -1.0f, 1.0f));
    input.setAxis("Vertical", -std::clamp(pitchErr * 3.0f, -1.0f, 1.0f));
    const bool left = yawErr<-0.05f, right = yawErr> 0.05f;
    if (left != turnLeft_) left ? input.pressKey("q") : input.releaseKey("q"), turnLeft_ = left;
    if (right != turnRight_)
        right ? input.pressKey("e") : input.releaseKey("e"), turnRight_ = right;

    // Fire when the indicator shows a lock.
    if (auto* indicator = me->getComponentInChildren<platform::flight::TargetIndicator>())
        if (indicator->locked()) {
            input.pressButton("Fire1");
            fireHeld_ = true;
            ++shots_;
        }
}

}  // namespace app
