// The frame order, the lifecycle contract, look-ups and destroy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

using namespace platform;

namespace {

// Gives each test a fresh world whose log is also captured, so that errors contained by the world
// can still be checked. log comes before world because world is constructed from it.
struct WorldFixture : ::testing::Test {
    Log log;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    World world{log};
    WorldFixture() { log.addSink(sink); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(1.0 / 60);
    }
};

// Where trace() writes; null means no tracing. A test points it at a local vector and has to reset
// it before returning: the world is a fixture member and outlives that vector, so a later callback
// would write through a dangling pointer.
std::vector<std::string>* gTrace = nullptr;
void trace(const std::string& s) {
    if (gTrace) gTrace->push_back(s);
}

// Writes one line per lifecycle call, made of its tag and the call's name. On an active object
// outside a batch, awake and enable run inside addComponent, so a tag set on the returned
// reference comes too late for those two lines.
class Probe : public Component {
    KV_COMPONENT(Probe)
  public:
    std::string tag = "p";
    void awake() override { trace(tag + ".awake"); }
    void onEnable() override { trace(tag + ".enable"); }
    void start() override { trace(tag + ".start"); }
    void fixedUpdate() override { trace(tag + ".fixed"); }
    void update() override { trace(tag + ".update"); }
    void lateUpdate() override { trace(tag + ".late"); }
    void onGUI() override { trace(tag + ".gui"); }
    void onDisable() override { trace(tag + ".disable"); }
    void onDestroy() override { trace(tag + ".destroy"); }
    void Ping() { trace(tag + ".Ping"); }
    void Scheduled() { trace(tag + ".scheduled"); }
    // Traces once on each side of a one-frame wait, which shows both when a routine starts and at
    // which point of the frame it resumes.
    Routine Waiter() {
        trace(tag + ".routine0");
        co_await WaitFrame{};
        trace(tag + ".routine1");
    }
    static void describe(ClassBuilder<Probe>& c) {
        c.op("Ping", &Probe::Ping).op("Scheduled", &Probe::Scheduled);
    }
};

// Marks the system hooks in the same trace as Probe, so one list shows how both interleave.
class OrderSystem : public System {
  public:
    void frameBegin(World&) override { trace("input"); }
    void physicsStep(World&, float) override { trace("physics"); }
    void afterPhysicsStep(World&) override { trace("contacts"); }
    void render(World&) override { trace("render"); }
    void frameEnd(World&) override { trace("end"); }
};

// Fails in each update. The count rises before the throw, so calls tells whether the world keeps
// calling a component that has failed.
class Thrower : public Component {
    KV_COMPONENT(Thrower)
  public:
    int calls = 0;
    void update() override {
        ++calls;
        Ref<GameObject> empty;
        empty->name();  // using an empty handle throws
    }
};

// hits goes up by 1 through Hit and by n through Add, so one number shows which messages arrived.
class Counter : public Component {
    KV_COMPONENT(Counter)
  public:
    int updates = 0;
    int hits = 0;
    void update() override { ++updates; }
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    static void describe(ClassBuilder<Counter>& c) {
        c.op("Hit", &Counter::Hit).op("Add", &Counter::Add);
    }
};

// Asks for the destroy from inside a running update. The check on victim matters in later frames:
// by then the handle is empty, and dereferencing it would throw.
struct Killer : Component {
    KV_COMPONENT(Killer)
  public:
    Ref<GameObject> victim;
    void update() override {
        if (victim) world().destroy(*victim);
    }
};
// found records whether "Later" already existed when awake ran, which makes the moment of awake
// visible to the test.
struct Finder : Component {
    KV_COMPONENT(Finder)
  public:
    bool found = false;
    void awake() override { found = world().find("Later") != nullptr; }
};

}  // namespace

TEST_F(WorldFixture, FrameStagesRunInOrder) {
    std::vector<std::string> t;
    gTrace = &t;
    OrderSystem sys;
    world.addSystem(&sys);
    // Same length as the frame that step() runs, so the one frame below holds exactly one physics
    // step.
    world.time().fixedDeltaTime = 1.0f / 60;
    auto& o = world.createObject("A");
    auto& p = o.addComponent<Probe>();
    // Drops the awake and enable lines that addComponent has already written.
    t.clear();
    // A delay of 0 still waits for the frame: the line comes after p.update and not at this call.
    p.invoke("Scheduled", 0);
    // Runs Waiter up to its first co_await right here, which is why p.routine0 stands before
    // "input". The rest resumes in the same frame, after the scheduled operation.
    p.startRoutine(p.Waiter());
    step();
    gTrace = nullptr;
    std::vector<std::string> want = {
        "p.routine0",  "input",      "p.start", "p.fixed", "physics", "contacts", "p.update",
        "p.scheduled", "p.routine1", "p.late",  "render",  "p.gui",   "end"};
    EXPECT_EQ(t, want);
}

// The engine services run in the listed order in every stage, whatever order they joined in;
// two of a kind, and systems of no listed kind (after them), keep the order they joined in.
TEST_F(WorldFixture, SystemsRunInTheListedOrderNotTheOrderTheyJoined) {
    struct Named : System {
        std::string name;
        std::vector<std::string>* out = nullptr;
        void frameBegin(World&) override { out->push_back(name); }
        void afterUpdate(World&) override { out->push_back(name); }
    };
    const std::pair<const char*, SystemOrder> joined[] = {
        {"sdk", SystemOrder::Sdk},           {"other1", SystemOrder::Other},
        {"renderer", SystemOrder::Renderer}, {"anim", SystemOrder::Animation},
        {"input", SystemOrder::Input},       {"physics", SystemOrder::Physics},
        {"other2", SystemOrder::Other},      {"ui", SystemOrder::Ui},
        {"prefs", SystemOrder::Prefs},       {"audio", SystemOrder::Audio},
        {"tween", SystemOrder::Tween},       {"nav", SystemOrder::Navigation},
        {"anim2", SystemOrder::Animation}};
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<Named>> systems;
    for (const auto& [name, order] : joined) {
        systems.push_back(std::make_unique<Named>());
        systems.back()->name = name;
        systems.back()->out = &calls;
        world.addSystem(systems.back().get(), order);
    }
    const std::vector<std::string> listed = {"input", "physics", "nav",      "anim", "anim2",
                                             "tween", "audio",   "renderer", "ui",   "prefs",
                                             "sdk",   "other1",  "other2"};
    step();
    std::vector<std::string> twice = listed;
    twice.insert(twice.end(), listed.begin(), listed.end());
    EXPECT_EQ(calls, twice) << "input (stage 1), then the services after the per-frame calls";
    world.removeSystem(systems[3].get());  // anim
    calls.clear();
    step();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "anim"), 0);
    EXPECT_EQ(calls.size(), 2 * (listed.size() - 1));
    for (auto& sys : systems) world.removeSystem(sys.get());
}

TEST_F(WorldFixture, LifecycleOfLateActivatedDisabledAndDestroyedObjects) {
    std::vector<std::string> t;
    gTrace = &t;
    world.time().fixedDeltaTime = 10;  // no physics steps in this test
    auto& parent = world.createObject("Parent");
    parent.setActive(false);
    auto& child = world.createObject("Child", &parent);
    // The child is not switched off itself, but its parent is, so awake is held back and the tag
    // is set in time to appear in it.
    child.addComponent<Probe>().tag = "c";
    step();
    EXPECT_TRUE(t.empty()) << "nothing runs on an inactive object";

    // awake and enable run inside setActive; start waits for the next frame, where it comes before
    // the first update.
    parent.setActive(true);
    EXPECT_EQ(t, (std::vector<std::string>{"c.awake", "c.enable"}));
    t.clear();
    step();
    EXPECT_EQ(t, (std::vector<std::string>{"c.start", "c.update", "c.late", "c.gui"}));

    t.clear();
    auto* probe = child.getComponent<Probe>();
    // The disable line is written by this call and the enable line by the second one; the step
    // between them adds nothing.
    probe->setEnabled(false);
    step();
    probe->setEnabled(true);
    step();
    EXPECT_EQ(t, (std::vector<std::string>{"c.disable", "c.enable", "c.update", "c.late", "c.gui"}))
        << "start runs once; a disabled component gets no per-frame calls";

    t.clear();
    Ref<Probe> handle(probe);
    // Only the parent is named, yet the child and its probe must go with it, since the handle and
    // the look-up below both concern the child.
    world.destroy(parent);
    EXPECT_TRUE(handle) << "the destroy takes effect at the end of the frame";
    EXPECT_EQ(world.find("Child"), nullptr) << "a destroyed object is no longer found";
    step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(t, (std::vector<std::string>{"c.disable", "c.destroy"}));
    gTrace = nullptr;
}

TEST_F(WorldFixture, DestroyInTheMiddleOfAFrameStopsFurtherCalls) {
    auto& a = world.createObject("Killer");
    auto& b = world.createObject("Victim");
    auto& counter = b.addComponent<Counter>();
    a.addComponent<Killer>().victim = Ref<GameObject>(&b);
    Ref<Counter> ref(&counter);
    step();
    EXPECT_FALSE(ref);
    // Only the killer is left: a destroy asked for during update is carried out before the same
    // frame is over.
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(WorldFixture, AwakeWaitsForTheWholeBatch) {
    world.beginBatch();
    auto& first = world.createObject("First");
    auto& finder = first.addComponent<Finder>();
    world.createObject("Later");
    // Without the batch, awake would have run inside addComponent, before "Later" existed, and
    // found would stay false.
    EXPECT_FALSE(finder.awoken_);
    world.endBatch();
    EXPECT_TRUE(finder.found);
}

TEST_F(WorldFixture, ComponentAddedInABatchToAnActiveObjectWakesAtItsEnd) {
    std::vector<std::string> t;
    gTrace = &t;
    auto& standing = world.createObject("Standing");  // active before the batch
    world.beginBatch();
    standing.addComponent<Probe>().tag = "late";
    world.createObject("Later");
    // Neither adding the probe nor creating another object may wake it early. The lines written by
    // endBatch carry "late" and not the default "p", so the tag was set before awake.
    EXPECT_TRUE(t.empty());
    world.endBatch();
    gTrace = nullptr;
    EXPECT_EQ(t, (std::vector<std::string>{"late.awake", "late.enable"}));
}

TEST_F(WorldFixture, TagIndexCountsActiveObjectsOnly) {
    auto& a = world.createObject("a");
    auto& b = world.createObject("b");
    a.setTag("EnemyRoot");
    b.setTag("EnemyRoot");
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 2u);
    b.setActive(false);
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 1u);
    world.destroy(a);
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 0u) << "the count drops at the destroy request";
    // b counts under EnemyRoot again until the next line, so setTag has to take it out of the old
    // tag's index as well as put it into the new one.
    b.setActive(true);
    b.setTag("Other");
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 0u);
    EXPECT_EQ(world.findWithTag("Other"), &b);
}

TEST_F(WorldFixture, FindByNameAndPath) {
    auto& root = world.createObject("HUD");
    auto& panel = world.createObject("Panel", &root);
    auto& label = world.createObject("Label", &panel);
    EXPECT_EQ(world.find("Label"), &label);
    EXPECT_EQ(world.find("HUD/Panel/Label"), &label);
    EXPECT_EQ(world.find("/HUD/Panel"), &panel);
    EXPECT_EQ(world.find("Panel/Label"), nullptr) << "a path starts at a root";
    panel.setActive(false);
    // The label was not switched off itself; its inactive parent is enough to hide it from find.
    // path() still works, as it depends on the parents and not on their state.
    EXPECT_EQ(world.find("Label"), nullptr);
    EXPECT_EQ(label.path(), "HUD/Panel/Label");
}

TEST_F(WorldFixture, ErrorsAreContainedAndLoggedWithClassAndPath) {
    auto& o = world.createObject("Broken");
    auto& t = o.addComponent<Thrower>();
    auto& ok = world.createObject("Fine").addComponent<Counter>();
    step(3);
    EXPECT_EQ(t.calls, 3);
    EXPECT_EQ(ok.updates, 3) << "the frame goes on after a failing component";
    // One error for each of the three frames: a failing component is neither switched off nor
    // silenced after its first error.
    ASSERT_EQ(sink->errors().size(), 3u);
    EXPECT_NE(sink->errors()[0].find("Thrower on Broken"), std::string::npos) << sink->errors()[0];
    EXPECT_NE(sink->errors()[0].find("empty reference"), std::string::npos) << sink->errors()[0];
}

TEST_F(WorldFixture, MessagesReachEveryComponentWithTheOperation) {
    auto& o = world.createObject("Target");
    auto& a = o.addComponent<Counter>();
    auto& b = o.addComponent<Counter>();
    // Describes no operations, so it must not add to the counts below, which are the number of
    // components that ran the message.
    o.addComponent<Thrower>().setEnabled(false);
    EXPECT_EQ(o.sendMessage("Hit"), 2);
    EXPECT_EQ(o.sendMessage("Add", 5), 2);
    EXPECT_EQ(o.sendMessage("Missing"), 0);
    // 1 from Hit plus 5 from Add.
    EXPECT_EQ(a.hits, 6);
    EXPECT_EQ(b.hits, 6);
}

TEST_F(WorldFixture, HierarchyTransforms) {
    auto& parent = world.createObject("P");
    auto& child = world.createObject("C", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    // The parent's yaw of 90 turns the offset (0, 0, -2) into (-2, 0, 0), so the child's world x
    // is 10 - 2 = 8.
    child.transform().setLocalPosition({0, 0, -2});  // two metres ahead of the parent
    glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 8, 1e-4);  // yaw +90 turns forward (-Z) toward -X
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(parent.transform().eulerAngles().y, 90, 1e-3);
    // Passing true keeps the world position across the change of parent: x stays 8 and does not
    // fall back to the local 0.
    child.setParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 8, 1e-4);
    // The target lies straight along -Z from the child at (8, 0, 0), so forward must come out as
    // (0, 0, -1).
    child.transform().lookAt({8, 0, -10});
    glm::vec3 f = child.transform().forward();
    EXPECT_NEAR(f.z, -1, 1e-4);
}

// A version differs from the one last read whenever the object or one above it moved since,
// however reads of versions and matrices up and down the tree interleave with the moves (the
// physics sync reads a body's version without its matrix; a renderer reads the matrix only).
TEST_F(WorldFixture, VersionsChangeAfterEveryMoveAboveOrOwnWhateverWasReadBetween) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", &a);
    auto& c = world.createObject("C", &b);
    auto& d = world.createObject("D", &a);
    GameObject* objs[] = {&a, &b, &c, &d};
    std::uint64_t lastRead[4] = {};
    bool moved[4] = {true, true, true, true};
    std::mt19937 rng(5);
    for (int step = 0; step < 4000; ++step) {
        const int i = static_cast<int>(rng() % 4);
        Transform& t = objs[i]->transform();
        switch (rng() % 4) {
            case 0: {  // read the version
                const std::uint64_t v = t.version();
                if (moved[i])
                    EXPECT_NE(v, lastRead[i]) << "step " << step << " object " << i;
                else
                    EXPECT_EQ(v, lastRead[i]) << "step " << step << " object " << i;
                lastRead[i] = v;
                moved[i] = false;
                break;
            }
            case 1:  // read the matrix only
                t.position();
                break;
            case 2:  // D changes parents between A and C
                d.setParent(d.parent() == &a ? &c : &a);
                moved[3] = true;
                break;
            default:  // move it: it and everything below may have changed
                t.setLocalPosition(t.localPosition() + glm::vec3(1, 0, 0));
                for (int k = 0; k < 4; ++k)
                    if (objs[k] == objs[i] || objs[k]->isChildOf(*objs[i])) moved[k] = true;
        }
    }
    // The matrices follow too: C is A's, B's and its own offsets added up.
    const glm::vec3 sum = a.transform().localPosition() + b.transform().localPosition() +
                          c.transform().localPosition();
    EXPECT_NEAR(c.transform().position().x, sum.x, 1e-3);
}

namespace {

std::vector<std::string> rootNames(const World& world) {
    std::vector<std::string> out;
    for (auto* o : world.roots()) out.push_back(o->name());
    return out;
}

}  // namespace

// Removals, old objects and new ones together, keep the rest in creation order, and objects
// made afterwards join at the end; later removals still find their place in the list.
TEST_F(WorldFixture, DestroysKeepTheOthersInCreationOrder) {
    for (const char* n : {"A", "B", "C", "D", "E"}) world.createObject(n);
    // Asked in the reverse of creation order and carried out in one frame; the order of the
    // requests must not disturb A, C, E.
    world.destroy(*world.find("D"));
    world.destroy(*world.find("B"));
    step();
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"A", "C", "E"}));
    world.createObject("F");
    world.destroy(*world.find("A"));
    // The oldest root and the newest leave in the same frame, so the list closes up at both ends
    // at once.
    world.destroy(*world.find("F"));
    step();
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"C", "E"}));
    world.destroy(*world.find("E"));
    // Made while E still waits for the end of the frame, so G joins behind an entry that is about
    // to be removed.
    world.createObject("G");
    step();
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"C", "G"}));
    EXPECT_EQ(world.objectCount(), 2u);
}

// A name's objects are found oldest first through every way of leaving the list (destroyed,
// renamed away, renamed back) and after the list and the world's object list close their
// gaps, which they do once half are gone.
TEST_F(WorldFixture, FindsTheOldestOfANameThroughRemovalsRenamesAndCompaction) {
    std::vector<GameObject*> shots;
    for (int i = 0; i < 40; ++i) shots.push_back(&world.createObject("Shot"));
    auto& keeper = world.createObject("Keeper");
    // The first 30 go in three rounds; the 31st is renamed away and back (now the newest).
    for (int round = 0; round < 3; ++round) {
        // Rounds cover 0 to 9, 10 to 19 and 20 to 29, each with its own frame, so the list shrinks
        // from 40 in steps and shots[30] ends up as the oldest.
        for (int i = round * 10; i < round * 10 + 10; ++i)
            world.destroy(*shots[static_cast<size_t>(i)]);
        step();
    }
    shots[30]->setName("Spent");
    EXPECT_EQ(world.find("Shot"), shots[31]);
    EXPECT_EQ(world.find("Spent"), shots[30]);
    // Taking the name back puts it behind shots[39] in the order for that name, so shots[31] is
    // still found first.
    shots[30]->setName("Shot");
    EXPECT_EQ(world.find("Shot"), shots[31]);
    for (int i = 31; i < 40; ++i) world.destroy(*shots[static_cast<size_t>(i)]);
    step();
    EXPECT_EQ(world.find("Shot"), shots[30]) << "the renamed one is the last of its name";
    EXPECT_EQ(world.find("Spent"), nullptr);
    EXPECT_EQ(world.find("Keeper"), &keeper);
    EXPECT_EQ(world.objectCount(), 2u);
    // Renaming moved shots[30] among the objects of its name but not among the roots, where it
    // still stands before Keeper, as it was created.
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"Shot", "Keeper"}));
    // New objects after the gaps closed keep the creation order.
    world.createObject("Shot");
    // Removes the older Shot by pointer, since a look-up by name could not say which of the two is
    // meant. The new one was created after Keeper and stays behind it.
    world.destroy(*shots[30]);
    step();
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"Keeper", "Shot"}));
}

// getComponent remembers its answers; every change to the list must show at once.
TEST_F(WorldFixture, ComponentLookupsFollowAddsAndDestroys) {
    auto& o = world.createObject("O");
    EXPECT_EQ(o.getComponent<Counter>(), nullptr);  // "none" is remembered too
    auto& first = o.addComponent<Counter>();
    EXPECT_EQ(o.getComponent<Counter>(), &first);
    EXPECT_EQ(o.getComponent<Component>(), &first);  // a base type is its own look-up
    auto& probe = o.addComponent<Probe>();
    auto& second = o.addComponent<Counter>();
    for (int i = 0; i < 6; ++i) o.getComponent<Thrower>();  // crowd the remembered answers
    EXPECT_EQ(o.getComponent<Probe>(), &probe);
    world.destroy(first);  // going: no longer found, the next one is
    EXPECT_EQ(o.getComponent<Counter>(), &second);
    // The list holds first, probe, second. With first on its way out, the next Component is the
    // probe, while the next Counter is second.
    EXPECT_EQ(o.getComponent<Component>(), &probe);
    step();
    // Asked again after first has really left the list: the answer must be the same before and
    // after the removal.
    EXPECT_EQ(o.getComponent<Counter>(), &second);
    world.destroy(second);
    step();
    EXPECT_EQ(o.getComponent<Counter>(), nullptr);
    EXPECT_EQ(o.getComponent<Probe>(), &probe);
}

TEST_F(WorldFixture, StageClockCountsOnlyWhileOn) {
    world.createObject("O").addComponent<Counter>();
    step();
    auto& clock = world.stageClock();
    // The clock starts switched off, so the frame above was not counted.
    EXPECT_EQ(clock.frames, 0u);
    clock.enabled = true;
    step(3);
    clock.enabled = false;
    step();
    // Five frames ran, one before, three during and one after the time it was on.
    EXPECT_EQ(clock.frames, 3u);
    double total = 0;
    // A single stage may be too short to measure and read 0, so only the sum has to be positive.
    for (double s : clock.seconds) {
        EXPECT_GE(s, 0);
        total += s;
    }
    EXPECT_GT(total, 0);
}

TEST_F(WorldFixture, TimedDestroysGoWhenDueInTheOrderAsked) {
    // Asked out of order; two share a due time (they go in the order asked, in one frame).
    struct Ask {
        const char* name;
        double delay;
    };
    const Ask asks[] = {{"C", 0.5}, {"A", 0.1}, {"B1", 0.25}, {"B2", 0.25}, {"Gone", 0.2}};
    std::vector<std::string> t;
    gTrace = &t;
    // The timers are set in the order of the table, C first, while the due times put A first; B1
    // and B2 differ only in the order asked.
    for (const Ask& a : asks) {
        auto& o = world.createObject(a.name);
        o.addComponent<Probe>().tag = a.name;
        world.destroy(o, a.delay);
    }
    step();
    world.destroy(*world.find("Gone"));  // before its time: its timer finds nothing later
    step();
    // Also drops the destroy line of "Gone", which is why that name is missing from the expected
    // list.
    t.clear();
    // Two frames have run already, so the loop brings the total to 40, about 0.67 s, past the
    // longest delay of 0.5 s.
    for (int frame = 2; frame < 40; ++frame) {
        step();
        // Allows one frame of grace: an object due at 0.25 s may still be found until the clock
        // reaches about 0.267 s.
        for (const Ask& a : asks)
            if (world.find(a.name) && world.time().time >= a.delay + 1.0 / 60)
                ADD_FAILURE() << a.name << " outlived its delay at " << world.time().time;
    }
    // The probes also trace their updates and the like; only the order of the destroys matters
    // here.
    std::erase_if(t, [](const std::string& s) { return !s.ends_with(".destroy"); });
    EXPECT_EQ(t, (std::vector<std::string>{"A.destroy", "B1.destroy", "B2.destroy", "C.destroy"}));
    gTrace = nullptr;
}

TEST_F(WorldFixture, TimedDestroysOfObjectsThatWentEarlierAreSweptAway) {
    // A volley of shots on a long timer, each removed at once by what it hits: the timers
    // must neither keep anything nor touch it when they come due.
    std::vector<Ref<GameObject>> shots;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 200; ++i) {
            auto& o = world.createObject("Shot");
            o.addComponent<Counter>();
            // Delays run from 0.05 s to 2.04 s. Each round's shots are gone within two frames,
            // about 0.033 s, so no timer comes due while its shot still exists.
            world.destroy(o, 0.05 + 0.01 * i);
            shots.emplace_back(&o);
        }
        step();
        // Handles from earlier rounds are empty by now and give null, so only the 200 shots of
        // this round are destroyed.
        for (auto& s : shots)
            if (auto* o = s.get()) world.destroy(*o);
        step();
    }
    auto& late = world.createObject("Late");
    world.destroy(late, 0.3);
    // 30 frames are 0.5 s, enough for Late's 0.3 s and for the shorter shot timers to come due
    // among objects that no longer exist. Late shows that a live timer still works among them.
    step(30);
    EXPECT_EQ(world.find("Shot"), nullptr);
    EXPECT_EQ(world.find("Late"), nullptr);
    EXPECT_TRUE(sink->errors().empty());
}
