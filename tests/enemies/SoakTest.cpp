// Twenty riflemen from the scene templates on a mission map, five minutes of fighting after
// the alarm: the debug log has no error line, every soldier fires, and the player is hit.
#include <gtest/gtest.h>

#include "bench/MissionMap.h"
#include "enemies/FiringScript.h"

namespace enemies::test {
namespace {

TEST(MissionSoak, TwentySoldiersFiveMinutesAfterTheAlarmLogNoError) {
    platform::Log log;
    auto sink = std::make_shared<platform::CaptureSink>();
    log.addSink(sink);
    bench::MissionMap map(log, 20, 7);
    ASSERT_EQ(map.soldiers().size(), 20u);
    for (int i = 0; i < 5 * 60; ++i) map.frame();
    map.raiseAlarm();
    size_t firing = 0;
    for (int i = 0; i < 5 * 60 * 60; ++i) {
        map.frame();
        if (i == 60 * 60) {
            for (auto& s : map.soldiers())
                if (s && s->getComponent<FiringScript>()->enabled()) ++firing;
        }
        if (i % 3600 == 0) {  // keep the capture small: only the errors matter
            auto errors = sink->errors();
            ASSERT_EQ(errors, std::vector<std::string>{});
            sink->clear();
        }
    }
    EXPECT_EQ(sink->errors(), std::vector<std::string>{});
    EXPECT_EQ(firing, 20u) << "a minute after the alarm everyone is at his post and firing";
    EXPECT_LT(map.health(), 1.0f) << "and their bullets reach the player";
    EXPECT_EQ(map.world().countWithTag("EnemyRoot"), 20u);
}

}  // namespace
}  // namespace enemies::test
