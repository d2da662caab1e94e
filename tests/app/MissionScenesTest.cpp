// Every mission scene, loaded as the game loads it: the names the mission's scripts look up
// are there (and the single-object ones only once), the enemies counted at start and the K a
// win pays for (stated in the scene's own comment) match this table, and the health step is
// the mission's. One row a mission; a mission scene that is not yet built is skipped.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "mission/HealthHandler.h"

namespace app::test {
namespace {

struct MissionCase {
    const char* scene;
    int K;               // scoring enemies, reserves and waves included: a win pays K × 30 + 300
    int enemiesAtStart;  // roots tagged "EnemyRoot" once the scene is loaded, active or not
    float healthStep;    // the health lost per hit once armour is gone
};

std::ostream& operator<<(std::ostream& os, const MissionCase& c) {
    return os << c.scene;
}

void eachObject(platform::GameObject& o, const std::function<void(platform::GameObject&)>& f) {
    f(o);
    for (auto* c : o.children()) eachObject(*c, f);
}

struct MissionScenes : ::testing::TestWithParam<MissionCase> {};

TEST_P(MissionScenes, HaveTheirNamesTheirEnemiesAndTheirRules) {
    const MissionCase& c = GetParam();
    const auto file = sourceScenes() / (std::string(c.scene) + ".json");
    if (!fs::exists(file)) GTEST_SKIP() << c.scene << " is not built yet";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_NE(text.str().find("K = " + std::to_string(c.K)), std::string::npos)
        << "the scene's comment states its K";

    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow(c.scene));
    std::map<std::string, int> named;
    int enemies = 0;
    for (auto* root : run.world().roots()) {
        if (root->compareTag("EnemyRoot")) ++enemies;
        eachObject(*root, [&](platform::GameObject& o) { ++named[o.name()]; });
    }
    for (const char* required : {"GameController", "ImpFunctions", "HealthHandler", "HealthBar",
                                 "EnemiesCounter", "BulletsCounter", "LowHealthSound"})
        EXPECT_GE(named[required], 1) << required;
    for (const char* once :
         {"ClimbingSlodier", "MovingTank", "DrivingSoldier", "SeePlayerPoint", "Prisoner"})
        EXPECT_LE(named[once], 1) << once << " is looked up by name: one a scene";
    EXPECT_EQ(enemies, c.enemiesAtStart);

    // The step the handler takes once the mission starts: its scene's rule over what the
    // scene file set.
    mission::HealthHandler* handler = nullptr;
    for (auto* root : run.world().roots())
        eachObject(*root, [&](platform::GameObject& o) {
            if (!handler) handler = o.getComponent<mission::HealthHandler>();
        });
    ASSERT_NE(handler, nullptr);
    EXPECT_FLOAT_EQ(mission::HealthHandler::healthStepFor(c.scene, handler->HealthSubtractFactor),
                    c.healthStep);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Missions, MissionScenes,
    ::testing::Values(MissionCase{"Level1", 5, 5, 0.0625f}, MissionCase{"Level2", 6, 6, 0.166f},
                      MissionCase{"Level3", 6, 6, 0.166f}, MissionCase{"Level4", 9, 9, 0.166f},
                      MissionCase{"Level5", 10, 10, 0.125f}, MissionCase{"Level6", 11, 11, 0.125f},
                      MissionCase{"Level7", 13, 13, 0.1f}, MissionCase{"Level8", 14, 14, 0.1f},
                      MissionCase{"Level9", 14, 14, 0.1f}));

}  // namespace
}  // namespace app::test
