// The small scripts around the fighting: idle cycles, the leader's speech and its hand-over,
// the route hand-over to the patrol AI, the free wanderer and the target marker.
#include "EnemyFixture.h"

namespace enemies::test {
namespace {

using ScriptsTest = EnemyFixture;

// Returns the name of the heaviest clip among those playing, so during a blend the leading clip
// counts. The weight starts at -1 so that a playing clip of weight 0 still beats none; on a tie
// the earlier name wins, and with nothing playing the result is an empty string.
std::string playing(platform::Animation& a, const std::vector<std::string>& names) {
    std::string best;
    float w = -1;
    for (auto& n : names)
        if (auto* s = a.state(n); s && s->playing() && s->weight() > w) {
            w = s->weight();
            best = n;
        }
    return best;
}

TEST_F(ScriptsTest, TheIdleCycleGoesByItsTimersAndEndsAtTheFirstShot) {
    auto& idler = soldier(
        {0, 0, 0},
        [](EnemypetrolAI& a) {
            auto& cycle = *a.gameObject().getComponent<BeforeFireIdleAnims>();
            cycle.idleAnims = {
                {"idle"}, {"lookAround"}, {"warning"}, {"talk"}};  // the fourth has no timer
            cycle.timers = {1, 2, 3};
        },
        "SoldierIdler");
    const std::vector<std::string> names{"idle", "lookAround", "warning", "talk"};
    // Seconds from now and the clip that leads then: 0, 1, 2 each for its own time, then 0 again.
    const std::pair<double, const char*> expected[] = {{0.9, "idle"},       {2.9, "lookAround"},
                                                       {5.9, "warning"},    {6.9, "idle"},
                                                       {8.9, "lookAround"}, {11.9, "warning"}};
    // The table's times are absolute and add up from the timers 1, 2 and 3: idle leads until 1 s,
    // lookAround until 3 s, warning until 6 s, then idle again until 7 s. Each sample lies 0.1 s
    // before a change, so a timer that ran short would show.
    double now = 0;
    for (auto& [at, clip] : expected) {
        seconds(at - now);
        now = at;
        EXPECT_EQ(playing(anim(idler), names), clip) << "at " << at << " s";
    }
    fireFirstShot();
    frames(2);
    EXPECT_EQ(idler.getComponent<BeforeFireIdleAnims>(), nullptr);
    EXPECT_TRUE(anim(idler).isPlaying("StandingFireLoop"))
        << "an idler is a static rifleman once the shooting starts";
    EXPECT_EQ(errorLines(), 0u);
}

struct LeaderScene {
    GameObject* leader;
    Ref<GameObject> spot, squad, fire;
};

// Builds a leader whose one patrol destination is also his switcher's destination, so the ordinary
// patrol brings him to the place where the speech starts. The squad stands 8 m to the side, which
// gives him a direction to turn to, and the cover for the later fight is 15 m away.
LeaderScene placeLeader(EnemyFixture& f, const glm::vec3& from) {
    LeaderScene s;
    s.spot = f.marker("Speech", {0, 0, 0});
    s.squad = f.marker("Squad", {8, 0, 0});
    s.fire = f.marker("Cover", {0, 0, 15});
    s.leader = &f.soldier(
        from,
        [&](EnemypetrolAI& a) {
            a.AllDestinations = {s.spot};
            a.firePos = s.fire;
        },
        "SoldierLeader");
    s.leader->getComponent<LeaderAddressSwitcher>()->destination = s.spot;
    s.leader->getComponent<LeaderAddressing>()->lookDirection = s.squad;
    return s;
}

TEST_F(ScriptsTest, ALeaderWalksToHisSpotAndAddressesHisMenUntilTheFirstShot) {
    auto s = placeLeader(*this, {-15, 0, -10});
    auto& leader = *s.leader;
    frames(2);
    EXPECT_TRUE(ai(leader).enabled());
    EXPECT_FALSE(leader.getComponent<LeaderAddressing>()->enabled());
    // The walk from (-15, -10) to the origin is about 18 m; if it never ends, the checks on the
    // speech below would mean nothing, so the test stops here.
    ASSERT_TRUE(until([&] { return leader.getComponent<LeaderAddressing>()->enabled(); }, 30))
        << "he reaches the spot";
    EXPECT_LT(distance(leader, *s.spot), LeaderAddressSwitcher::kSpeakingDistance);
    EXPECT_FALSE(ai(leader).enabled());
    seconds(2);
    EXPECT_TRUE(anim(leader).isPlaying("talk"));
    EXPECT_FLOAT_EQ(anim(leader).state("talk")->speed(), 0.5f);
    // Height is dropped so that headings alone are compared; a dot product of 0.98 allows him to
    // be about 11 degrees off.
    glm::vec3 toSquad = s.squad->transform().position() - leader.transform().position();
    toSquad.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toSquad), leader.transform().forward()), 0.98f)
        << "he faces his men";
    EXPECT_NEAR(leader.transform().eulerAngles().x, 0, 0.01f);
    // With the 2 s above this makes about 6 s of speech, past the 4 s of the first clip.
    seconds(4);
    EXPECT_TRUE(anim(leader).isPlaying("warning"))
        << "his second speech clip after the first's 4 s";

    fireFirstShot();
    frames(2);
    EXPECT_EQ(leader.getComponent<LeaderAddressing>(), nullptr);
    EXPECT_EQ(leader.getComponent<LeaderAddressSwitcher>(), nullptr);
    EXPECT_TRUE(ai(leader).enabled());
    EXPECT_TRUE(until([&] { return gun(leader).enabled(); }, 15))
        << "he fights as a patrol soldier";
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(ScriptsTest, AFirstShotWhileTheLeaderWalksRemovesTheSpeechAndKeepsThePatrol) {
    auto s = placeLeader(*this, {-15, 0, -10});
    seconds(1);
    // The shot has to fall while he is still on his way, or this would only repeat the case of a
    // leader already speaking.
    ASSERT_GT(distance(*s.leader, *s.spot), 1.0f);
    fireFirstShot();
    frames(2);
    EXPECT_EQ(s.leader->getComponent<LeaderAddressing>(), nullptr);
    EXPECT_TRUE(ai(*s.leader).enabled());
    seconds(10);
    EXPECT_EQ(s.leader->getComponent<LeaderAddressing>(), nullptr)
        << "nothing returns to addressing";
    EXPECT_TRUE(ai(*s.leader).enabled());
}

// The route mover's part in the hand-over: it only needs a speed and ChangeSpeed.
class WaypointMover : public platform::Component {
    KV_COMPONENT(WaypointMover)
  public:
    float speed = 5;
    static void describe(platform::ClassBuilder<WaypointMover>& c) {
        // The method is registered under a string, so the string and the callers that use it must
        // follow if the method is renamed.
        c.op("ChangeSpeed", &WaypointMover::ChangeSpeed);
    }
    void ChangeSpeed(float s) { speed = s; }
    void update() override {
        transform().translate({0, 0, speed * static_cast<float>(world().time().deltaTime)});
    }
};

TEST_F(ScriptsTest, ARouteWalkerIsHandedToHisPatrolAIAtThePoint) {
    auto points = std::vector<Ref<GameObject>>{marker("P", {0, 0, 5})};
    auto& walker = soldier({0, 0, -15}, [&](EnemypetrolAI& a) {
        a.AllDestinations = points;
        // His own AI stays off while the mover carries him; the hand-over is what turns it on.
        a.setEnabled(false);
    });
    // The hand-over removes this component, so the reference must not be used after that.
    auto& mover = walker.addComponent<WaypointMover>();
    auto& point = world.createObject("HandOver");
    point.transform().setPosition({0, 0, 0});
    point.addComponent<ActivateAI>().endPoint = Ref<GameObject>(&walker);
    // Ten frames at 5 m/s bring him less than a metre closer, so he is still some 14 m from the
    // point and no hand-over may have happened.
    frames(10);
    EXPECT_EQ(sink->count("distance inside"), 0u);
    EXPECT_GE(sink->lines().size(), 10u) << "the distance is logged every frame";
    // A match of rfind at position 0 is a starts-with test; the rest of the line holds the
    // changing distance.
    EXPECT_TRUE(sink->lines().back().text.rfind("distance given", 0) == 0)
        << sink->lines().back().text;
    EXPECT_FALSE(ai(walker).enabled());
    // 15 m at 5 m/s take about 3 s, so the limit of 5 s leaves room. The component removing itself
    // is the sign that the hand-over is done.
    ASSERT_TRUE(until([&] { return point.getComponent<ActivateAI>() == nullptr; }, 5));
    EXPECT_EQ(sink->count("distance inside"), 1u);
    EXPECT_LT(glm::distance(walker.transform().position(), point.transform().position()),
              ActivateAI::kHandOverDistance);
    EXPECT_TRUE(ai(walker).enabled());
    EXPECT_EQ(walker.getComponent<WaypointMover>(), nullptr);
    (void)mover;
    // Seven significant digits, rounded, and no decimal point for a whole number.
    EXPECT_EQ(ActivateAI::formatNumber(3.5355339f), "3.535534");
    EXPECT_EQ(ActivateAI::formatNumber(12.0f), "12");
}

TEST_F(ScriptsTest, TheWandererRunsLevelTowardsAPointItChoseOnItsFirstFrame) {
    auto& body = world.createObject("Wanderer");
    body.transform().setPosition({0, 3, 0});
    body.addComponent<platform::Animation>();
    auto& w = body.addComponent<Enemy>();
    w.Myself = Ref<GameObject>(&body);
    frames(1);
    const glm::vec3 target = w.targetPosition;
    // The point is drawn from whole numbers between -200 and 199 on both ground axes.
    EXPECT_GE(target.x, -200.f);
    EXPECT_LE(target.x, 199.f);
    EXPECT_GE(target.z, -200.f);
    EXPECT_LE(target.z, 199.f);
    EXPECT_EQ(target.x, std::floor(target.x));
    EXPECT_GE(w.timethink, 99);
    EXPECT_TRUE(body.getComponent<platform::Animation>()->isPlaying("Run"));
    const glm::vec3 p0 = body.transform().position();
    frames(60);
    const glm::vec3 p1 = body.transform().position();
    EXPECT_NEAR(glm::distance(p0, p1), 3.0f, 0.1f) << "Speed 3: three metres a second";
    EXPECT_FLOAT_EQ(p1.y, 3.0f);
    // The difference of two unit vectors is about the angle between them in radians, so 0.02
    // allows little more than one degree.
    EXPECT_LT(glm::distance(glm::normalize(p1 - p0), glm::normalize(target - p0)), 0.02f);
}

TEST_F(ScriptsTest, AMarkerKeepsItsApparentSize) {
    auto& m = world.createObject("Marker");
    // The marker stands 100 m from the player's place, where its script must give x and y the
    // scale 4.5 whatever they were before; z keeps its own value.
    m.transform().setPosition(kPlayerAt + glm::vec3(0, 0, -100));
    m.transform().setLocalScale({1, 1, 2});
    m.addComponent<TargetIndicatorScript>().Speed = 90;
    seconds(1);
    EXPECT_NEAR(m.transform().localScale().x, 4.5f, 1e-3f);
    EXPECT_NEAR(m.transform().localScale().y, 4.5f, 1e-3f);
    EXPECT_FLOAT_EQ(m.transform().localScale().z, 2.0f);
    // Speed 90 for one second gives 90 degrees, in either direction. One frame's turn is 1.5
    // degrees, so the tolerance of 2 forgives a frame more or less.
    EXPECT_NEAR(std::abs(m.transform().localEulerAngles().z), 90.0f, 2.0f);
}

}  // namespace
}  // namespace enemies::test
