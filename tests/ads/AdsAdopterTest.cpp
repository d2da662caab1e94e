/*
 * Checks the static ads hub: an entry point calls the handlers bound to its slot and then logs one
 * line, or logs a different line when the slot is empty. A table puts the eight entry points
 * through the same steps, and the cases after it cover binding order, changes made during a call
 * and owners destroyed in a world. The last two cases turn to the orchestrator, whose static
 * requests go through AdsManager1::Instance. Slots and log pointer outlive a test, so the fixture
 * resets both before and after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsAdopter.h"
#include "ads/AdsManager1.h"
#include "platform/core/World.h"

using namespace ads;
using platform::CaptureSink;
using platform::Log;

namespace {

// The hub is static: every test starts from empty slots and a capturing log.
class AdsHub : public ::testing::Test {
  protected:
    void SetUp() override {
        AdsAdopter::clearAll();
        log.addSink(capture);
        AdsAdopter::setLog(&log);
    }
    // Handlers may capture locals of the test that just ended, and the hub points at this
    // fixture's log, so neither may stay behind for the next test.
    void TearDown() override {
        AdsAdopter::clearAll();
        AdsAdopter::setLog(nullptr);
    }
    std::vector<std::string> lines() const { return capture->infos(); }

    Log log;
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

// One row per entry point. The binder is kept apart from the call so that the same row can be run
// first with its slot empty and then with it bound.
struct EntryCase {
    const char* name;
    std::function<void()> call;
    std::function<void(std::vector<std::string>&)> bindRecorder;  // records what reached the slot
    const char* nullLine;
    const char* invokedLine;
    const char* received;  // what the recorder sees once bound
};

// Returns a function that binds, not the handler itself. The slot and `seen` are held by
// reference, so `seen` has to live for as long as the slot may be called.
auto recorder(AdsAdopter::AdsDelegate& slot, const char* tag) {
    return [&slot, tag](std::vector<std::string>& seen) {
        slot.bindUnowned([&seen, tag] { seen.push_back(tag); });
    };
}

const EntryCase kEntries[] = {
    {"showBanner", AdsAdopter::showBanner, recorder(AdsAdopter::banner, "banner"),
     "banner delegate is null", "banner delegate Invoked", "banner"},
    {"showRectBanner", AdsAdopter::showRectBanner, recorder(AdsAdopter::rectBanner, "rect"),
     "rectBanner delegate is null", "rectBanner delegate Invoked", "rect"},
    {"showAdmobInterstitial", AdsAdopter::showAdmobInterstitial,
     recorder(AdsAdopter::showAdmobInterstitialDelElseSPriority, "admob"),
     "Interstitial delegate is null", "Interstitial delegate Invoked", "admob"},
    {"showVorrelAd", AdsAdopter::showVorrelAd, recorder(AdsAdopter::showVorrelAdDel, "vorrel"),
     "showVorrelAdDel is null", "showVorrelAdDel Invoked", "vorrel"},
    {"loadFbInterstitial", AdsAdopter::loadFbInterstitial,
     recorder(AdsAdopter::fbInterstitialReq, "fbload"), "fbInterstitialReq delegate is null",
     "fbInterstitialReq delegate Invoked", "fbload"},
    {"showFbInterstitial", AdsAdopter::showFbInterstitial,
     recorder(AdsAdopter::fbInterstitial, "fbshow"), "fbInterstitial delegate is null",
     "fbInterstitial delegate Invoked", "fbshow"},
    {"showShufflingAd", AdsAdopter::showShufflingAd,
     recorder(AdsAdopter::showShufflingAdDel, "shuffle"), "showShufflingAdDel is null",
     "showShufflingAdDel Invoked", "shuffle"},
    {"logEvent", [] { AdsAdopter::logEvent("game_started"); },
     [](std::vector<std::string>& seen) {
         // This slot passes a string to its handlers, so recorder() does not fit it. Storing the
         // argument itself also shows that the event name arrives unchanged.
         AdsAdopter::firebaseDelegate.bindUnowned(
             [&seen](const std::string& e) { seen.push_back(e); });
     },
     "firebaseDelegate delegate is null", "firebaseDelegate delegate Invoked", "game_started"},
};

class AdsEntryPoint : public AdsHub, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(AdsEntryPoint, LogsNullWhenEmptyAndInvokedAfterCallingTheSlot) {
    const auto& c = GetParam();
    std::vector<std::string> seen;
    c.call();
    EXPECT_EQ(lines(), std::vector<std::string>{c.nullLine});

    capture->clear();
    c.bindRecorder(seen);
    AdsAdopter::rewardedVorrel.bindUnowned([] {});  // an unrelated slot stays out of it
    c.call();
    EXPECT_EQ(seen, std::vector<std::string>{c.received});
    EXPECT_EQ(lines(), std::vector<std::string>{c.invokedLine});

    // The bound call above left one entry in `seen`, so a size of 2 below proves that the handler
    // ran again without a log.
    AdsAdopter::setLog(nullptr);  // with no log set, nothing is written and the slot still runs
    capture->clear();
    c.call();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(capture->lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, AdsEntryPoint, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsHub, TheSlotRunsBeforeItsInvokedLine) {
    // The handler writes to the same log as the hub, so the order of the two lines is the order of
    // the two steps.
    AdsAdopter::showShufflingAdDel.bindUnowned([this] { log.info("handler"); });
    AdsAdopter::showShufflingAd();
    EXPECT_EQ(lines(), (std::vector<std::string>{"handler", "showShufflingAdDel Invoked"}));
}

TEST_F(AdsHub, HandlersRunInBindingOrderAndUnbindRemovesOne) {
    std::string order;
    auto& slot = AdsAdopter::showAdmobInterstitialDelElseSPriority;
    slot.bindUnowned([&] { order += 'a'; });
    auto b = slot.bindUnowned([&] { order += 'b'; });
    slot.bindUnowned([&] { order += 'c'; });
    AdsAdopter::showAdmobInterstitial();
    EXPECT_EQ(order, "abc");

    // Removing the middle handler leaves the order of the others alone: the second call adds "ac"
    // to "abc", which gives "abcac".
    slot.unbind(b);
    slot.unbind(b);  // twice is harmless
    AdsAdopter::showAdmobInterstitial();
    EXPECT_EQ(order, "abcac");
    EXPECT_EQ(slot.size(), 2u);
}

TEST_F(AdsHub, HandlersMayChangeTheSlotWhileItRuns) {
    std::string order;
    auto& slot = AdsAdopter::fbInterstitial;
    // Declared ahead of the handlers because the first one captures both ids by reference.
    // `second` gets its value after that handler is bound but before the slot runs.
    AdsAdopter::AdsDelegate::Id second = 0, self = 0;
    self = slot.bindUnowned([&] {
        order += '1';
        slot.unbind(self);                        // itself: it finishes this call
        slot.unbind(second);                      // one not yet run: skipped
        slot.bindUnowned([&] { order += 'n'; });  // a newcomer waits for the next call
    });
    second = slot.bindUnowned([&] { order += '2'; });
    slot.bindUnowned([&] { order += '3'; });
    AdsAdopter::showFbInterstitial();
    EXPECT_EQ(order, "13");
    AdsAdopter::showFbInterstitial();
    // The first call ran 1 and 3 and left the slot holding 3 and the newcomer, so this call
    // appends "3n" to "13".
    EXPECT_EQ(order, "133n");
}

TEST_F(AdsHub, AssignReplacesTheWholeAnalyticsSlot) {
    Log worldLog;
    platform::World world(worldLog);
    auto& owner = world.createObject("Analytics");
    std::vector<std::string> first, second;
    // Bound first so that assign() has something to replace. If it only added a handler, `first`
    // would receive the event too.
    AdsAdopter::firebaseDelegate.bind(owner, [&](const std::string& e) { first.push_back(e); });
    AdsAdopter::firebaseDelegate.assign(owner, [&](const std::string& e) { second.push_back(e); });
    AdsAdopter::logEvent("level_1_started");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"level_1_started"});
}

// A component that binds `this` into the hub and "forgets" to unbind.
class Binder : public platform::Component {
    KV_COMPONENT(Binder)
  public:
    void start() override {
        // Passing *this as the owner ties the handler to the component's life; the raw pointer
        // captured by the lambda could not tell that the component is gone.
        AdsAdopter::showShufflingAdDel.bind(*this, [this] { ++calls; });
    }
    int calls = 0;
};

TEST_F(AdsHub, AHandlerWhoseOwnerWasDestroyedIsNeverCalled) {
    Log worldLog;
    platform::World world(worldLog);
    auto& a = world.createObject("A").addComponent<Binder>();
    auto& b = world.createObject("B").addComponent<Binder>();
    // The binding is made in start(), so a frame has to run before the slot has anything to call.
    world.frame(1.0 / 60);
    AdsAdopter::showShufflingAd();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);

    platform::Ref<Binder> survivor(b);
    world.destroy(a.gameObject());
    world.frame(1.0 / 60);  // a is freed here; calling it now would be a use after free
    AdsAdopter::showShufflingAd();
    ASSERT_TRUE(survivor);
    // One call from before the other owner's removal and one after it. The size below is 1 because
    // the lapsed handler no longer counts.
    EXPECT_EQ(survivor->calls, 2);
    EXPECT_EQ(AdsAdopter::showShufflingAdDel.size(), 1u);

    world.destroy(b.gameObject());
    world.frame(1.0 / 60);
    capture->clear();
    AdsAdopter::showShufflingAd();
    EXPECT_EQ(lines(), std::vector<std::string>{"showShufflingAdDel is null"})
        << "a slot whose every owner is gone is empty";
}

TEST_F(AdsHub, OrchestratorRequestsAreDroppedSilentlyWithoutOne) {
    // The instance is static, so this first makes sure that no earlier test left an orchestrator
    // that would answer the requests.
    ASSERT_FALSE(AdsManager1::Instance);
    AdsManager1::requestShufflingPriorityAd();
    AdsManager1::requestRewardedAdmob();
    AdsManager1::requestAppOpenAd();
    AdsManager1::requestBannerShow();
    AdsManager1::requestBannerHide();
    EXPECT_FALSE(AdsManager1::isAppOpenAdReady());
    // Unlike the hub's entry points, which log a line for an empty slot, these requests write
    // nothing at all.
    EXPECT_TRUE(capture->lines().empty());
}

TEST_F(AdsHub, TheFirstOrchestratorIsInstanceAndASecondRemovesItself) {
    Log worldLog;
    platform::World world(worldLog);
    auto& first = world.createObject("Ads").addComponent<AdsManager1>();
    world.frame(1.0 / 60);
    EXPECT_EQ(AdsManager1::Instance.get(), &first);
    // Persistent objects are kept when a scene is loaded, so a scene that carries its own ads
    // object can bring in a second orchestrator, as the next lines do.
    EXPECT_TRUE(first.gameObject().persistent());

    auto& again = world.createObject("Ads (reloaded)");
    again.addComponent<AdsManager1>();
    world.frame(1.0 / 60);
    EXPECT_EQ(AdsManager1::Instance.get(), &first);
    // Only the duplicate component goes. Its object stays, which is why `again` can still be asked
    // for it.
    EXPECT_EQ(again.getComponent<AdsManager1>(), nullptr);

    world.destroy(first.gameObject());
    world.frame(1.0 / 60);
    // The instance reads as empty once its object is destroyed and a frame has run, and the
    // request below relies on that.
    EXPECT_FALSE(AdsManager1::Instance);
    AdsManager1::requestShufflingPriorityAd();  // dropped, no crash
}

}  // namespace
