// Patrol soldiers on a small navigation mesh: random and linear patrols with their waits,
// the alarm that sends everyone to his firing position to fire once per firing-clip cycle,
// the sit-stand cycle, the hit reaction, and soldiers whose points have gone.
#include "EnemyFixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace enemies::test {
namespace {

using PatrolTest = EnemyFixture;

// Spaces n markers evenly on a level circle, the first on the +x side and numbered from 0. Four
// points of radius 12 round (0, 0, -5) land at (12, 0, -5), (0, 0, 7), (-12, 0, -5) and (0, 0,
// -17).
std::vector<Ref<GameObject>> ring(EnemyFixture& f, const std::string& name, const glm::vec3& centre,
                                  int n, float radius) {
    std::vector<Ref<GameObject>> points;
    for (int i = 0; i < n; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        points.push_back(f.marker(name + std::to_string(i),
                                  centre + radius * glm::vec3(std::cos(a), 0, std::sin(a))));
    }
    return points;
}

// Samples the soldier after each frame and times his stops from two changes of getInDestSelection:
// false with a destination set starts a wait, true again ends it.
TEST_F(PatrolTest, RandomPatrolWaitsTwoToFourSecondsAtEachPointItReaches) {
    auto points = ring(*this, "P", {0, 0, -5}, 4, 12);
    auto& s = soldier({0, 0, -5}, [&](EnemypetrolAI& a) {
        a.AllDestinations = points;
        a.patrolPointLeastDelay = 2;
        // The upper delay is not expected to come up: with 2 and 5 the waits checked at the end
        // must round to 2, 3 or 4 seconds.
        a.patrolPointMostDelay = 5;
    });
    std::set<std::string> reached;
    std::set<int> waits;
    // Negative means no wait is being timed. It flips to the arrival time and back, so one long
    // stop is recorded once and not once a frame.
    double arrivedAt = -1;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        frames(1);
        EnemypetrolAI& a = ai(s);
        const double now = world.time().time;
        // currentDest is tested before the body dereferences it, as he may not have been given a
        // point yet.
        if (arrivedAt < 0 && !a.getInDestSelection && a.currentDest) {
            // Arrival handled: he stands at the point he was sent to, idling.
            EXPECT_LE(distance(s, *a.currentDest), a.patrolPointDist + 0.05f);
            EXPECT_TRUE(anim(s).isPlaying("idle") || anim(s).isPlaying("lookAround"));
            reached.insert(a.currentDest->name());
            arrivedAt = now;
        } else if (arrivedAt >= 0 && a.getInDestSelection) {
            // Frames make the measured wait slightly uneven, so it is rounded: 3.02 s counts as 3.
            // The set keeps one entry for each distinct length.
            waits.insert(static_cast<int>(std::lround(now - arrivedAt)));
            arrivedAt = -1;
        }
        EXPECT_FALSE(gun(s).enabled());
    }
    EXPECT_GE(reached.size(), 3u)
        << "a random patrol should visit most of four points in two minutes";
    for (int w : waits) EXPECT_TRUE(w >= 2 && w <= 4) << w;
    EXPECT_EQ(shots(), 0u);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list in a passing run.
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

TEST_F(PatrolTest, LinearPatrolWalksThePointsInOrderAndStaysAtTheLast) {
    auto points = std::vector<Ref<GameObject>>{marker("A", {-15, 0, -15}),
                                               marker("B", {15, 0, -15}), marker("C", {15, 0, 10})};
    auto& s = soldier({-15, 0, 5}, [&](EnemypetrolAI& a) {
        a.AllDestinations = points;
        a.isLinearPathPatrol = true;
        a.patrolPointLeastDelay = 1;
        a.patrolPointMostDelay = 2;
    });
    // Holds changes of destination, not one entry a frame. A soldier who turned back to A after C
    // would add a fourth name and fail the comparison.
    std::vector<std::string> order;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        frames(1);
        auto& a = ai(s);
        if (a.currentDest && (order.empty() || order.back() != a.currentDest->name()))
            order.push_back(a.currentDest->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    // One past the index of the last of three points: the patrol has run off the end of its list
    // and does not wrap to 0.
    EXPECT_EQ(ai(s).nextPoint, 3);
    EXPECT_LE(distance(s, *points[2]), 3.05f);
    const glm::vec3 stood = s.transform().position();
    seconds(10);
    EXPECT_LT(glm::distance(stood, s.transform().position()), 0.01f)
        << "he stays at the last point for good";
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(PatrolTest, TheAlarmSendsEverySoldierToHisFiringPositionToFireOnceACycle) {
    // Pairs each patroller with his own firing position, so that the distance check cannot pass
    // because he stands at a neighbour's.
    struct Squad {
        GameObject* soldier;
        Ref<GameObject> firePos;
    };
    std::vector<Squad> squad;
    for (int i = 0; i < 4; ++i) {
        // Columns at x = -15, -5, 5 and 15. Each man patrols round z = -15 and has his firing
        // position 20 units ahead, at z = 5.
        const float x = -15.f + 10.f * static_cast<float>(i);
        auto points = ring(*this, "P" + std::to_string(i) + "_", {x, 0, -15}, 3, 5);
        auto fire = marker("F" + std::to_string(i), {x, 0, 5});
        auto& s = soldier({x, 0, -15}, [&](EnemypetrolAI& a) {
            a.AllDestinations = points;
            a.firePos = fire;
            a.patrolPointLeastDelay = 2;
            a.patrolPointMostDelay = 5;
        });
        squad.push_back({&s, fire});
    }
    // The fifth gun. He has no firing position and is expected to open fire from where he stands.
    auto& guard = soldier({10, 0, 12}, [](EnemypetrolAI& a) { a.isStaticEnemy = true; });

    seconds(5);
    EXPECT_EQ(shots(), 0u) << "no one fires before the first shot";
    fireFirstShot();
    frames(2);
    for (auto& m : squad) EXPECT_TRUE(anim(*m.soldier).isPlaying("Run"));

    // The count below assumes five guns at work, so the test stops here if a patroller has not
    // opened fire within 20 s.
    ASSERT_TRUE(until(
        [&] {
            return std::all_of(squad.begin(), squad.end(),
                               [](const Squad& m) { return gun(*m.soldier).enabled(); });
        },
        20))
        << "every soldier reaches his firing position and opens fire";
    for (auto& m : squad) EXPECT_LE(distance(*m.soldier, *m.firePos), 3.05f);
    EXPECT_TRUE(gun(guard).enabled());

    // Facing the player, one shot per cycle of the 0.6 s firing clip.
    seconds(1);
    // Taken after a second of settling, so the shots fired while the men were still arriving and
    // turning stay out of the rate.
    const size_t before = shots();
    seconds(12);
    const size_t fired = shots() - before;
    // Twelve seconds hold 12 / 0.6 = 20 cycles, which makes 100 shots for five guns. The tolerance
    // of 5 lets each gun be one shot out, since the window opens at any point of its cycle.
    const double expected = 5 * 12 / 0.6;
    EXPECT_NEAR(static_cast<double>(fired), expected, 5 * 1.0);
    for (auto* s : {squad[0].soldier, squad[3].soldier, &guard}) {
        glm::vec3 to = kPlayerAt - s->transform().position();
        // Height is dropped so that only the heading counts. A dot product of 0.97 allows about 14
        // degrees off the line to the player.
        to.y = 0;
        EXPECT_GT(glm::dot(glm::normalize(to), s->transform().forward()), 0.97f) << s->name();
        EXPECT_TRUE(anim(*s).isPlaying("StandingFireLoop"));
    }
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

TEST_F(PatrolTest, EnemyFireHurtsThePlayerAtMostOnceASecond) {
    for (int i = 0; i < 4; ++i)
        soldier({-6.f + 4.f * static_cast<float>(i), 0, 12},
                [](EnemypetrolAI& a) { a.isStaticEnemy = true; });
    fireFirstShot();
    seconds(1.5);  // turned and firing
    const float start = health();
    const size_t before = shots();
    seconds(6);
    const float step = handler->HealthSubtractFactor;
    // Health is the only trace of a hit here, so the count is the loss divided by the cost of one
    // hit. Rounding removes the float error of repeated subtraction.
    const int hits = static_cast<int>(std::lround((start - health()) / step));
    // Four guns at one shot per 0.6 s give about 40 in 6 s. Far more shots than hits shows that
    // the limit on damage is at work, not a lack of fire.
    EXPECT_GT(shots() - before, 30u)
        << "four riflemen fire about seven shots a second between them";
    EXPECT_GE(hits, 4);
    EXPECT_LE(hits, 6) << "all enemy fire together costs at most one hit a second";
}

TEST_F(PatrolTest, ASitStandSoldierLooksAroundFourSecondsThenStandsToFire) {
    auto fire = marker("F", {0, 0, 5});
    auto& s = soldier({0, 0, 5}, [&](EnemypetrolAI& a) {
        a.isSitStandEnemy = true;
        a.firePos = fire;
        a.mp40LookingAroundSquat = {"mp40LookingAroundSquat"};
    });
    fireFirstShot();
    frames(1);
    // Rows: from and to (seconds at the firing position), whether the gun may be on.
    struct Span {
        double from, to;
        bool firing;
    };
    // One cycle lasts 6 s: crouched until about 4.4 s, then firing until 6 s. The gaps of 0.1 s
    // round each switch are left unchecked, so a change a few frames early or late does not fail.
    const Span cycle[] = {
        {0.05, 4.35, false}, {4.45, 5.95, true}, {6.05, 10.35, false}, {10.45, 11.95, true}};
    size_t shotsWhileCrouched = 0, shotsStanding = 0;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        const size_t before = shots();
        frames(1);
        // One frame has already run since the alarm, and it is subtracted so that the spans count
        // from that frame.
        const double t = world.time().time - 1.0 / 60;
        for (const Span& span : cycle)
            if (t > span.from && t < span.to) {
                EXPECT_EQ(gun(s).enabled(), span.firing) << "at " << t << " s";
                (span.firing ? shotsStanding : shotsWhileCrouched) += shots() - before;
            }
    }
    EXPECT_EQ(shotsWhileCrouched, 0u);
    // Each firing span is 1.5 s long and a cycle takes 0.6 s, so at least two shots fall in each,
    // four in the two.
    EXPECT_GE(shotsStanding, 4u);
}

TEST_F(PatrolTest, TheHitReactionHoldsFireAndGait) {
    auto& s = soldier({0, 0, 10}, [](EnemypetrolAI& a) { a.isStaticEnemy = true; });
    auto fire = marker("F", {-10, 0, 0});
    auto points = ring(*this, "P", {-10, 0, -15}, 3, 4);
    // The static soldier shows that the gun holds fire; this one, still on his way to his firing
    // position, shows that the run clip waits too.
    auto& runner = soldier({-10, 0, -15}, [&](EnemypetrolAI& a) {
        a.AllDestinations = points;
        a.firePos = fire;
    });
    fireFirstShot();
    seconds(2);
    ASSERT_TRUE(gun(s).enabled());
    ASSERT_TRUE(anim(runner).isPlaying("Run"));
    for (auto* o : {&s, &runner}) anim(*o).play("HitFromFront");
    const size_t before = shots();
    // Stops just short of the end of the reaction, so the three checks below look at its last
    // moments. The next step of 0.3 s goes past it.
    seconds(0.45);  // the reaction lasts half a second
    EXPECT_EQ(shots(), before) << "no shot while the hit reaction plays";
    EXPECT_TRUE(anim(runner).isPlaying("HitFromFront"));
    EXPECT_FALSE(anim(runner).isPlaying("Run")) << "no switch to running during the reaction";
    seconds(0.3);
    EXPECT_TRUE(anim(runner).isPlaying("Run"));
    seconds(1.5);
    EXPECT_GT(shots(), before) << "and fire resumes after it";
}

TEST_F(PatrolTest, ASoldierWhosePointsAreGoneLogsOnceAndStaysHarmless) {
    auto points = ring(*this, "P", {0, 0, -10}, 3, 6);
    auto fire = marker("F", {0, 0, 5});
    auto& s = soldier({0, 0, -10}, [&](EnemypetrolAI& a) {
        a.AllDestinations = points;
        a.firePos = fire;
    });
    seconds(1);
    for (auto& p : points) world.destroy(*p);
    seconds(5);
    // Collects the error lines that begin with the prefix: rfind with position 0 can match only at
    // the start of the text.
    auto caught = [&] {
        std::vector<std::string> lines;
        for (auto& e : sink->errors())
            if (e.rfind("Exception Caught: ", 0) == 0) lines.push_back(e);
        return lines;
    };
    ASSERT_EQ(caught().size(), 1u) << "one line for the cause, not one a frame";
    EXPECT_NE(caught().front().find("patrol point"), std::string::npos) << caught().front();
    // Counts error lines of every kind, so this also rules out a second complaint without the
    // prefix.
    EXPECT_EQ(errorLines(), 1u);

    // Alerted, with the firing position gone as well: still no shot, one more line.
    world.destroy(*fire);
    fireFirstShot();
    seconds(5);
    EXPECT_EQ(shots(), 0u);
    EXPECT_FALSE(gun(s).enabled());
    // The list still holds the earlier line, so two means one new line for the new cause, and
    // back() is that one.
    ASSERT_EQ(caught().size(), 2u);
    EXPECT_NE(caught().back().find("firing position"), std::string::npos) << caught().back();
}

TEST_F(PatrolTest, NothingMovesWithoutARunningMission) {
    auto points = ring(*this, "P", {0, 0, -10}, 3, 6);
    world.destroy(*world.find("GameController"));
    // A destroyed object goes at the end of the frame, so this frame makes sure the controller is
    // gone before the soldier is built.
    frames(1);
    auto& s = soldier({0, 0, -10}, [&](EnemypetrolAI& a) { a.AllDestinations = points; });
    fireFirstShot();
    seconds(3);
    EXPECT_LT(glm::distance(s.transform().position(), glm::vec3(0, 0, -10)), 0.2f);
    EXPECT_EQ(shots(), 0u);
}

// The soldier and his gun keep the states they play between frames: they must follow a
// clip field changed mid-mission and an Animation put in place of the one they knew.
TEST_F(PatrolTest, TheScriptsFollowChangedClipsAndAReplacedAnimation) {
    auto& s = soldier({0, 0, 10}, [](EnemypetrolAI& a) { a.isStaticEnemy = true; });
    fireFirstShot();
    seconds(2);
    ASSERT_TRUE(anim(s).isPlaying("StandingFireLoop"));

    // First case: the whole clip name is replaced, and the soldier must change over within one
    // frame, then change back.
    ai(s).fireAnim = {"lookAround"};
    frames(1);
    EXPECT_TRUE(anim(s).isPlaying("lookAround"));
    EXPECT_FALSE(anim(s).isPlaying("StandingFireLoop"));
    ai(s).fireAnim = {"StandingFireLoop"};
    frames(1);
    ASSERT_TRUE(anim(s).isPlaying("StandingFireLoop"));

    // The same text buffer and size, one letter changed: a name longer than a short string's
    // own storage, so only its bytes on the heap tell the two apart.
    ASSERT_TRUE(clips.alias("StandingFireLoo2", "fire", platform::WrapMode::Loop));
    std::string& name = ai(s).fireAnim.name;
    const char* buffer = name.data();
    name.back() = '2';
    // Checks the test itself: had the text moved, comparing addresses would be enough to notice
    // the change, and the case would prove nothing.
    ASSERT_EQ(name.data(), buffer);
    frames(1);
    EXPECT_TRUE(anim(s).isPlaying("StandingFireLoo2"));
    EXPECT_FALSE(anim(s).isPlaying("StandingFireLoop"));
    // Puts the name back in the same buffer, as the replaced Animation is expected to play
    // StandingFireLoop.
    name.back() = 'p';

    platform::Animation& old = anim(s);
    world.destroy(old);  // gone at the end of the frame; look-ups skip it at once
    auto& fresh = s.addComponent<platform::Animation>();  // no clips listed: made as asked for
    const size_t before = shots();
    seconds(2);
    // The look-up must give the new component, or the checks below would be reading the old one.
    EXPECT_EQ(&anim(s), &fresh);
    EXPECT_TRUE(fresh.isPlaying("StandingFireLoop"));
    EXPECT_GT(shots(), before) << "the gun fires in step with the new Animation's clip";
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

}  // namespace
}  // namespace enemies::test
