// A player with no health kits learns that they exist: the first time his health falls low a
// HUD line says where they are sold, and so does the failure menu. With kits he sees neither:
// his kit button is on the HUD.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "platform/ui/Graphics.h"

namespace app::test {
namespace {

bool shows(platform::World& w, const char* path) {
    auto* o = w.find(path);
    return o && o->activeInHierarchy();
}

struct KitsCase {
    int kits;
    bool hinted;
};

class KitHint : public ::testing::TestWithParam<KitsCase> {};

TEST_P(KitHint, LowHealthWithoutKitsSaysWhereToBuyThem) {
    const KitsCase c = GetParam();
    GameRun run;
    run.prefs->setString(game::ProfileKeys::FirstTime, "False");
    run.prefs->setInt(game::ProfileKeys::TotalHealthKits, c.kits);
    ASSERT_TRUE(run.world().loadSceneNow("Level1"));
    run.skipIntro();
    platform::Ref<platform::GameObject> bar = run.world().find("HealthBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(shows(run.world(), "HealthKitButton"), c.kits > 0);

    game::setBarScale(bar, 0.67f);  // two hits: not low yet
    run.runUntil([] { return false; }, 0.5);
    EXPECT_FALSE(shows(run.world(), "NoKitsLine"));
    game::setBarScale(bar, 0.5f);
    run.runUntil([] { return false; }, 0.5);
    auto* line = run.world().find("NoKitsLine");
    EXPECT_EQ(line != nullptr, c.hinted);
    if (line) {
        auto* text = line->getComponentInChildren<platform::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "NO HEALTH KITS - BUY THEM IN THE STORE");
    }
    run.runUntil([] { return false; }, 6);
    EXPECT_FALSE(shows(run.world(), "NoKitsLine")) << "a short line, not a fixture";
    game::setBarScale(bar, 0.4f);
    run.runUntil([] { return false; }, 0.5);
    EXPECT_FALSE(shows(run.world(), "NoKitsLine")) << "said once a mission";

    game::setBarScale(bar, 0.0f);
    ASSERT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 5));
    EXPECT_EQ(shows(run.world(), "KitsTip"), c.hinted);
    EXPECT_EQ(run.sink->count("hint: no health kits, the store sells them"), c.hinted ? 1u : 0u);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Kits, KitHint, ::testing::Values(KitsCase{0, true}, KitsCase{2, false}));

}  // namespace
}  // namespace app::test
