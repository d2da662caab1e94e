// The impact puff: grows and fades over its time, then hides and leaves the per-frame calls;
// its object stays for the spawner to remove.
#include <gtest/gtest.h>

#include "combat/ImpactEffect.h"
#include "platform/core/World.h"
#include "platform/render/RenderComponents.h"

namespace {

using namespace platform;

TEST(ImpactEffect, GrowsFadesThenHidesAndStopsUpdating) {
    Log log;
    World world(log);
    auto& puff = world.createObject("Puff");
    auto& look = puff.addComponent<MeshRenderer>();
    look.color.a = 0.8f;
    auto& effect = puff.addComponent<combat::ImpactEffect>();
    effect.seconds = 0.5f;
    effect.startScale = 0.1f;
    effect.endScale = 0.9f;
    Ref<combat::ImpactEffect> handle(&effect);

    world.frame(1.0 / 60);  // starts
    world.frame(0.25);
    ASSERT_TRUE(handle);
    const float mid = puff.transform().localScale().x;
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 0.9f);
    EXPECT_GT(look.color.a, 0.f);
    EXPECT_LT(look.color.a, 0.8f);
    EXPECT_TRUE(look.visible);

    world.frame(0.3);
    EXPECT_FLOAT_EQ(puff.transform().localScale().x, 0.9f);
    EXPECT_FALSE(look.visible);
    EXPECT_FALSE(handle) << "a finished puff leaves the frame's calls";
    ASSERT_EQ(world.find("Puff"), &puff) << "the object waits for its spawner";
    for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(puff.transform().localScale().x, 0.9f);
    EXPECT_FALSE(look.visible);
}

}  // namespace
