/*
 * Checks that a Ref empties after its target is destroyed, together with its object or alone, once
 * a frame has run.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace platform;

namespace {
class Target : public Component {
    KV_COMPONENT(Target)
};
}  // namespace

TEST(Handles, LapseWhenTheTargetIsDestroyed) {
    Log log;
    World world(log);
    auto& o = world.createObject("O");
    auto& t = o.addComponent<Target>();
    Ref<GameObject> ro(&o);
    Ref<Target> rt(&t);
    Ref<Target> never;
    EXPECT_TRUE(ro && rt);
    // A handle that was never set is empty without counting as lapsed, unlike one whose target
    // went away.
    EXPECT_FALSE(never.lapsed());
    world.destroy(o);
    world.frame(1.0 / 60);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rt);
    EXPECT_TRUE(rt.lapsed());
    EXPECT_THROW(rt->gameObject(), EmptyReference);
    EXPECT_EQ(rt.get(), nullptr);
}

TEST(Handles, DestroyingAComponentAlone) {
    Log log;
    World world(log);
    auto& o = world.createObject("O");
    auto& t = o.addComponent<Target>();
    Ref<Target> rt(&t);
    world.destroy(t);
    // The look-up misses the component at once, before any frame has run.
    EXPECT_EQ(o.getComponent<Target>(), nullptr);
    world.frame(1.0 / 60);
    EXPECT_FALSE(rt);
    EXPECT_TRUE(o.components().empty());
}
