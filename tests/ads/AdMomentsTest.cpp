#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"

using namespace adstest;

namespace {

using Seq = std::vector<std::string>;
const std::string AN = "Audience Network / Interstitial", VO = "Vorrel / Interstitial",
                  AI = "AdMob / Interstitial", RI = "AdMob / Rewarded interstitial",
                  RV = "AdMob / Rewarded video", AO = "AdMob / App open", NONE = "none";

struct MomentsCase {
    const char* name;
    const char* settings;
    Seq splash;         // the game splash (and the mission-chosen moment): AdMob interstitial alone
    Seq loadingSplash;  // app-open if ready, else the AdMob interstitial
    Seq shuffled;       // pause, failure, completion, each after a mission start's load request
    Seq rewarded;       // the level-skip button
};

// Expected from the chains: Audience Network first / second network first alternate, each
// falling through to AdMob; rewarded interstitial first / video first alternate; the
// app-open ad loads once and is not reloaded after it is shown.
const MomentsCase kMoments[] = {
    {"AllFill", "allfill", {AI, AI}, {AO, AI}, {AN, VO, AN, VO}, {RI, RV, RI, RV}},
    {"NoFill",
     "nofill",
     {NONE, NONE},
     {NONE, NONE},
     {NONE, NONE, NONE, NONE},
     {NONE, NONE, NONE, NONE}},
    {"NoAudience", "fill.audience=0", {AI, AI}, {AO, AI}, {VO, VO, VO, VO}, {RI, RV, RI, RV}},
    {"AdmobOnlyNoRewardedInterstitialNoAppOpen",
     "fill.audience=0, fill.vorrel=0, fill.admob.rewarded_interstitial=0, fill.admob.app_open=0",
     {AI, AI},
     {AI, AI},
     {AI, AI, AI, AI},
     {RV, RV, RV, RV}},
};

class AdMoments : public AdsFixture, public ::testing::WithParamInterface<MomentsCase> {};

TEST_P(AdMoments, EachMomentShowsTheExpectedNetworkAndFormatInOrder) {
    const auto& c = GetParam();
    start(c.settings);
    seconds(2);  // first loads answered

    Seq splash, loading, shuffled, rewarded;
    for (size_t i = 0; i < c.splash.size(); ++i) {
        splash.push_back(shownBy([] { AdsAdopter::showAdmobInterstitial(); }));
        seconds(2);  // the reload after the close
    }
    for (size_t i = 0; i < c.loadingSplash.size(); ++i) {
        loading.push_back(shownBy([] {
            if (AdsManager1::isAppOpenAdReady())
                AdsManager1::requestAppOpenAd();
            else
                AdsAdopter::showAdmobInterstitial();
        }));
        seconds(2);
    }
    for (size_t i = 0; i < c.shuffled.size(); ++i) {
        AdsAdopter::loadFbInterstitial();  // the mission starts
        seconds(2);
        shuffled.push_back(shownBy([] { AdsManager1::requestShufflingPriorityAd(); }));
    }
    for (size_t i = 0; i < c.rewarded.size(); ++i) {
        rewarded.push_back(shownBy([] { AdsManager1::requestRewardedAdmob(); }));
        seconds(2);
    }
    EXPECT_EQ(splash, c.splash);
    EXPECT_EQ(loading, c.loadingSplash);
    EXPECT_EQ(shuffled, c.shuffled);
    EXPECT_EQ(rewarded, c.rewarded);
    // Strict alternation whatever showed.
    EXPECT_EQ(count("fb priority"), 2u);
    EXPECT_EQ(count("vorrel priority"), 2u);
    EXPECT_EQ(count("ads manager reward if"), 2u);
    EXPECT_EQ(count("ads manager reward else"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Fill, AdMoments, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// The banner adapter behind the orchestrator's show and hide (the menu's use of them is
// tested with the menu).
TEST_F(AdsFixture, TheBannerLoadsOnceAndShowsAndHidesOnRequest) {
    start();
    seconds(1.5);
    ASSERT_EQ(sdk->core().banners().size(), 1u);
    const auto& b = sdk->core().banners().begin()->second;
    EXPECT_TRUE(b.loaded);
    EXPECT_EQ(b.unitId, kAdmobTestInterstitial);
    AdsManager1::requestBannerHide();
    EXPECT_FALSE(b.visible);
    AdsManager1::requestBannerShow();
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(count("Hiding banner view."), 1u);
    EXPECT_EQ(count("Showing banner view."), 1u);
}

TEST_F(AdsFixture, NothingLoadedEndsInTheAdmobErrorAndASecondNetworkLoad) {
    start("nofill");
    seconds(2);
    sink->clear();
    AdsManager1::requestShufflingPriorityAd();  // Audience Network first: fell through to AdMob
    AdsManager1::requestShufflingPriorityAd();  // second network first: not ready afterwards
    EXPECT_EQ(sink->errors(), (std::vector<std::string>{"Interstitial ad is not ready yet.",
                                                        "Interstitial ad is not ready yet."}));
    EXPECT_EQ(count("Loading Ad: Android_Interstitial"), 2u);
}

TEST_F(AdsFixture, TheAudienceFirstChainAsksForASecondNetworkLoadOnlyWhenItFellThrough) {
    start("fill.vorrel=0");
    seconds(2);
    AdsAdopter::loadFbInterstitial();
    seconds(2);
    sink->clear();
    AdsManager1::requestShufflingPriorityAd();
    EXPECT_EQ(onScreen(), AN);
    EXPECT_EQ(count("Loading Ad: Android_Interstitial"), 0u);
}

TEST_F(AdsFixture, ASecondOrchestratorRemovesItselfAndEverySlotKeepsOneHandler) {
    auto& first = start();
    auto& reloaded = world.createObject("AdsManager");
    reloaded.addComponent<AdsManager1>();
    frames(2);
    EXPECT_EQ(AdsManager1::Instance.get(), &first);
    EXPECT_EQ(reloaded.getComponent<AdsManager1>(), nullptr);
    EXPECT_EQ(&createAdsObjects(world), &first);  // builds nothing more
    for (auto* slot :
         {&AdsAdopter::showAdmobInterstitialDelElseSPriority, &AdsAdopter::showVorrelAdDel,
          &AdsAdopter::showShufflingAdDel, &AdsAdopter::rewardedAdmob,
          &AdsAdopter::fbInterstitialReq, &AdsAdopter::fbInterstitial})
        EXPECT_EQ(slot->size(), 1u);
    EXPECT_EQ(AdsAdopter::firebaseDelegate.size(), 1u);
}

// A load asked for in the frame where the previous load's answer is on its way to the main
// thread replaces that ad: the old answer must not mark the new one loaded, or the next
// shuffled request shows nothing and does not fall through.
TEST_F(AdsFixture, AStaleAudienceAnswerDoesNotMarkTheNewLoadLoaded) {
    start("delay=1");
    seconds(2);
    auto* an = world.findObjectOfType<AudienceInterstitial>();
    ASSERT_NE(an, nullptr);
    AdsAdopter::loadFbInterstitial();
    // Step to the frame whose start hands the answer to the SDK's worker: it reaches the
    // main thread at the next frame's start.
    bool handed = false;
    for (int i = 0; i < 3 * 60 && !handed; ++i) {
        const size_t before = sdk->core().pendingJobs();
        frames(1);
        handed = sdk->core().pendingJobs() < before;
    }
    ASSERT_TRUE(handed);
    ASSERT_FALSE(an->isLoaded);
    // The mission's own load in the same frame (a fresh ad: the answer above is not its).
    an->LoadInterstitial();
    frames(1);
    EXPECT_FALSE(an->isLoaded) << "the replaced ad's answer";
    seconds(1.5);
    EXPECT_TRUE(an->isLoaded) << "the new ad's own answer";
    AdsManager1::requestShufflingPriorityAd();
    EXPECT_EQ(onScreen(), AN);
}

TEST_F(AdsFixture, AdaptersDestroyedWhileTheirLoadsArePendingAreNeverCalled) {
    start();
    ASSERT_GT(sdk->core().pendingJobs(), 0u);
    world.destroy(*world.find("AdsManager"));
    frames(1);
    EXPECT_FALSE(AdsManager1::Instance);
    sink->clear();
    seconds(3);  // every pending load answers now, into adapters that are gone
    EXPECT_EQ(sink->lines().size(), 0u);
    AdsAdopter::showAdmobInterstitial();  // the lapsed bindings: a logged no-op
    EXPECT_EQ(sink->infos(), std::vector<std::string>{"Interstitial delegate is null"});
}

}  // namespace
