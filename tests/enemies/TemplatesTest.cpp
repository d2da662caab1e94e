// The soldier templates check clean against the component classes and the clip library,
// and a rifleman is built as the hit components and the clips expect him.
#include "EnemyFixture.h"

namespace enemies::test {
namespace {

using SoldierTemplates = EnemyFixture;

TEST_F(SoldierTemplates, CheckClean) {
    for (const char* name : {"SoldierRifleman", "SoldierLeader", "SoldierIdler", "SoldierBullet",
                             "SoldierMuzzleFlash"}) {
        ASSERT_TRUE(templates->has(name)) << name;
        EXPECT_EQ(templates->check(name), std::vector<std::string>{}) << name;
    }
}

TEST_F(SoldierTemplates, ARiflemanIsAnEnemyRootWithTaggedPartsAndKnownClips) {
    auto point = marker("P", {5, 0, 0});
    auto& s = soldier({0, 0, 0}, [&](EnemypetrolAI& a) { a.AllDestinations = {point}; });
    frames(2);
    EXPECT_EQ(s.tag(), "EnemyRoot");
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 1u);
    for (auto [part, tag] : {std::pair{"Pelvis", "Enemy"}, {"Pelvis/Torso/Head", "EnemyHead"}}) {
        auto* p = s.findChild(part);
        ASSERT_NE(p, nullptr) << part;
        EXPECT_EQ(p->tag(), tag) << part;
        EXPECT_NE(p->getComponent<platform::Collider>(), nullptr) << part;
    }
    auto& a = ai(s);
    for (auto* clip : {&a.runAnim, &a.walkAnim, &a.fireAnim})
        EXPECT_NE(anim(s).state(*clip), nullptr) << clip->name;
    EXPECT_FALSE(gun(s).enabled());
    EXPECT_TRUE(gun(s).bulletFiredPos);
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

}  // namespace
}  // namespace enemies::test
