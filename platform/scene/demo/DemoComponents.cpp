/*
 * Gives the two demo components their behaviour and lists their fields for the registry, so that
 * scene files can set them; `registerSceneDemo` must run before a scene using them is loaded.
 */
#include "platform/scene/demo/DemoComponents.h"

#include <cstdio>

#include "platform/scene/SceneFiles.h"

namespace platform::demo {

void DemoSpinner::describe(ClassBuilder<DemoSpinner>& c) {
    c.field("speed", &DemoSpinner::speed).field("axis", &DemoSpinner::axis);
}

void DemoSpinner::update() {
    glm::vec3 e(0);
    // The enum's values 0, 1 and 2 double as vector indices for x, y and z. At speed 45 a frame of
    // 0.02 s turns 0.9 degrees.
    e[static_cast<int>(axis)] = speed * static_cast<float>(world().time().deltaTime);
    transform().rotate(e);
}

void DemoGreeter::describe(ClassBuilder<DemoGreeter>& c) {
    c.field("greeting", &DemoGreeter::greeting)
        .field("watch", &DemoGreeter::watch)
        .field("friends", &DemoGreeter::friends);
    c.field("spawn", &DemoGreeter::spawn);
}

void DemoGreeter::start() {
    std::string line = greeting + " from " + gameObject().path();
    // An unset `watch` only shortens the line.
    if (watch) {
        char speed[32];
        std::snprintf(speed, sizeof speed, "%g", watch->speed);
        line += "; " + watch->gameObject().path() + " spins at " + speed + " deg/s";
    }
    line += "; " + std::to_string(friends.size()) + " friend(s)";
    world().log().info(line);
    // The offset is in local space, so the copy appears along the greeter's own -Z.
    if (!spawn.empty())
        instantiate(world(), spawn, transform().transformPoint({0, 0, -3}), transform().rotation());
}

void registerSceneDemo(ComponentRegistry& r) {
    r.add<DemoSpinner>();
    r.add<DemoGreeter>();
}

}  // namespace platform::demo
