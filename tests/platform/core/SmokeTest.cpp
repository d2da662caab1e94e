/*
 * Builds a world with one counting component, runs two frames and expects its update to have been
 * called twice.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace {
class Counter : public platform::Component {
    KV_COMPONENT(Counter)
public:
    int updates = 0;
    void update() override { ++updates; }
};
}  // namespace

TEST(WorldSmoke, UpdatesRun) {
    platform::Log log;
    platform::World w(log);
    auto& o = w.createObject("A");
    auto& c = o.addComponent<Counter>();
    w.frame(1.0 / 60);
    w.frame(1.0 / 60);
    EXPECT_EQ(c.updates, 2);
}
