/*
 * Chooses an ad network for each request and passes the request to that network's adapter. The
 * start method binds the operations into the hub's slots, so a call reaches this component either
 * through a slot or through the static request helpers, which go by Instance. The two chains test
 * for a loaded ad before they show one and end at AdMob. Two static flags carry the alternation
 * from one request to the next, so the order of calls decides which network is tried first. The
 * debug observers are kept apart from the component in a shared list that needs no orchestrator.
 */
#include "ads/AdsManager1.h"

#include <atomic>

#include "ads/AdsAdopter.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ads {

namespace {

// The debug observers: a list replaced whole by compare-and-swap, so any thread may
// subscribe while the main thread raises.
struct Observer {
    std::uint64_t id;
    AdsManager1::DebugEvent fn;
};
using Observers = std::vector<Observer>;
std::atomic<std::shared_ptr<const Observers>> gObservers{std::make_shared<const Observers>()};
// Ids start at 1, which leaves 0 free to mean that nothing was subscribed.
std::atomic<std::uint64_t> gNextObserver{1};

// Copies the current list, edits the copy and publishes it if no other thread has published in
// between. The edit may run several times, each time on a fresh copy, so it must give the same
// result when repeated and must not move out of what it captures.
template <class Edit>
void editObservers(Edit edit) {
    auto current = gObservers.load();
    for (;;) {
        auto next = std::make_shared<Observers>(*current);
        edit(*next);
        // On failure this stores the list now published into current, so the next pass starts from
        // the other thread's change instead of overwriting it. The weak form may also fail without
        // a rival, which costs one more pass.
        if (gObservers.compare_exchange_weak(current,
                                             std::shared_ptr<const Observers>(std::move(next))))
            return;
    }
}

}  // namespace

// The strings are the names by which fields and operations are looked up, so they have to stay as
// they are even if a member is renamed in C++.
void AdsManager1::describe(platform::ClassBuilder<AdsManager1>& c) {
    c.field("vorrelTestAds", &AdsManager1::vorrelTestAds)
        .field("vorrelPlacementId", &AdsManager1::vorrelPlacementId)
        .field("vorrelAdsManager", &AdsManager1::vorrelAdsManager)
        .field("admobAdsManager", &AdsManager1::admobAdsManager)
        .field("fbInterstitial", &AdsManager1::fbInterstitial)
        .op("showShufflingPriorityAd", &AdsManager1::showShufflingPriorityAd)
        .op("showFbInterstitialThenVorrel", &AdsManager1::showFbInterstitialThenVorrel)
        .op("showVorrelAdThenFb", &AdsManager1::showVorrelAdThenFb)
        .op("showInterstitialElseSPriority", &AdsManager1::showInterstitialElseSPriority)
        .op("showVorrel", &AdsManager1::showVorrel)
        .op("showRewardedAdmob", &AdsManager1::showRewardedAdmob)
        .op("showAppOpenAdd", &AdsManager1::showAppOpenAdd);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void AdsManager1::awake() {
    // The duplicate returns before it touches Instance, so the first orchestrator stays in place
    // along with the adapters it refers to.
    if (Instance && Instance.get() != this) {
        world().destroy(*this);
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void AdsManager1::start() {
    // Bindings are added, not assigned, and lapse with this component.
    interstitialBinding_ = AdsAdopter::showAdmobInterstitialDelElseSPriority.bind(
        *this, [this] { showInterstitialElseSPriority(); });
    AdsAdopter::showVorrelAdDel.bind(*this, [this] { showVorrel(); });
    AdsAdopter::showShufflingAdDel.bind(*this, [this] { showShufflingPriorityAd(); });
    AdsAdopter::rewardedAdmob.bind(*this, [this] { showRewardedAdmob(); });
    if (auto* fb = fbInterstitial.get()) {
        // The owner given here is fb and not this component, because the lambdas hold a raw
        // pointer to fb and the bindings must end when it does.
        AdsAdopter::fbInterstitialReq.bind(*fb, [fb] { fb->LoadInterstitial(); });
        AdsAdopter::fbInterstitial.bind(*fb, [fb] { fb->ShowInterstitial(); });
    } else {
        world().log().error(
            "AdsManager1 on " + gameObject().name() +
            ": no Audience Network interstitial set; its load and show requests stay unbound");
    }
}

void AdsManager1::onDestroy() {
    // An orchestrator destroyed before its start ran still has id 0 and takes nothing out of the
    // slot, so a duplicate does not disturb the binding of the first one.
    if (interstitialBinding_)
        AdsAdopter::showAdmobInterstitialDelElseSPriority.unbind(interstitialBinding_);
    interstitialBinding_ = 0;
}

// --- Full-screen chains ------------------------------------------------------------------------

bool AdsManager1::vorrelReady() const {
    // Either reference may be empty, and both cases answer false. Callers rely on this: after a
    // true answer they follow vorrelAdsManager and vorrelInterstitial without checking them again.
    auto* v = vorrelAdsManager.get();
    auto* i = v ? v->vorrelInterstitial.get() : nullptr;
    return i && i->isReady;
}

void AdsManager1::showAdmobFallback() {
    auto* m = admobAdsManager.get();
    // Only the presence of the component is checked here; whether an AdMob ad is loaded is left to
    // showInterstitialAd. The error is logged when the manager or its interstitial is missing.
    if (auto* i = m ? m->admobInterstitial.get() : nullptr)
        i->showInterstitialAd();
    else
        world().log().error("Interstitial ad is not ready yet.");
}

void AdsManager1::showShufflingPriorityAd() {
    auto& log = world().log();
    log.info("showShufflingPriorityAd invoked");
    if (fbPriority) {
        log.info("fb priority");
        showFbInterstitialThenVorrel();
    } else {
        log.info("vorrel priority");
        showVorrelAdThenFb();
    }
    // The flag starts true, so the first request runs the fb chain, the second the vorrel chain
    // and the third the fb chain again. It turns even when no ad could be shown.
    fbPriority = !fbPriority;  // whatever the chain managed to show
}

void AdsManager1::showFbInterstitialThenVorrel() {
    // The loaded flag is tested before the hub is called, since ShowInterstitial with nothing
    // loaded only changes the status text and the chain would end there without an ad.
    if (auto* fb = fbInterstitial.get(); fb && fb->isLoaded) {
        AdsAdopter::showFbInterstitial();
        return;
    }
    if (vorrelReady()) {
        vorrelAdsManager->vorrelInterstitial->showInterstitialAd();
        return;
    }
    // Reached only when neither network had an ad. The load that follows is for a later request,
    // as this one has already gone to AdMob.
    showAdmobFallback();
    if (auto* v = vorrelAdsManager.get())
        if (auto* i = v->vorrelInterstitial.get()) i->LoadAd();
}

void AdsManager1::showVorrelAdThenFb() {
    if (vorrelReady())
        vorrelAdsManager->vorrelInterstitial->showInterstitialAd();
    else if (auto* fb = fbInterstitial.get(); fb && fb->isLoaded)
        AdsAdopter::showFbInterstitial();
    else
        showAdmobFallback();
    // Refills the second network whenever it had nothing ready, whether fb or AdMob served
    // instead. After a show isReady is still true, so no load is asked for here; that one comes
    // from the show's onStart handler.
    if (auto* v = vorrelAdsManager.get())
        if (auto* i = v->vorrelInterstitial.get(); i && !i->isReady) i->LoadAd();
}

// Goes by Instance and not by this object, and asks AdMob alone: no other network is tried after
// it. The log line is written even when there was no manager to ask.
void AdsManager1::showInterstitialElseSPriority() {
    auto* self = Instance.get();
    if (auto* m = self ? self->admobAdsManager.get() : nullptr) m->showInterstitialAndAck();
    world().log().info("ads manager Interstitial method invoked");
}

void AdsManager1::showVorrel() {
    world().log().info("ads manager Vorrel video method invoked");
    // With no ad ready the request ends here, with neither a fallback nor a new load.
    if (vorrelReady()) vorrelAdsManager->vorrelInterstitial->showInterstitialAd();
}

void AdsManager1::showRewardedAdmob() {
    auto& log = world().log();
    log.info("ads manager Interstitial method invoked");
    auto* m = admobAdsManager.get();
    // With the flag false the rewarded interstitial is tried first and the video follows if it
    // answers false; with the flag true the order is reversed. Starting from false, request one
    // begins with the interstitial, request two with the video and request three with the
    // interstitial. The flag changes even if there is no AdMob manager or neither format was
    // shown.
    if (!rewardedInterstitial) {
        log.info("ads manager reward if");
        if (m && !m->showRewardedInterstitialAndAck()) m->showRewardedVideo();
        rewardedInterstitial = true;
    } else {
        log.info("ads manager reward else");
        if (m && !m->showRewardedVideoAndAck()) m->showRewardedInterstitial();
        rewardedInterstitial = false;
    }
}

void AdsManager1::showAppOpenAdd() {
    if (auto* m = admobAdsManager.get()) m->showAppOpenAd();
}

// Lifts the pause and sets full volume, whatever the volume was before. Without an orchestrator or
// an audio service it changes nothing.
void AdsManager1::audioSetting() {
    auto* self = Instance.get();
    auto* audio = self ? self->world().service<platform::Audio>() : nullptr;
    if (!audio) return;
    audio->setPaused(false);
    audio->setVolume(1);
}

// --- Debug messages ----------------------------------------------------------------------------

std::uint64_t AdsManager1::subscribeDebugLog(DebugEvent observer) {
    // An empty std::function throws when called, so it is refused here and never reaches the loop
    // in DebugLog.
    if (!observer) return 0;
    const std::uint64_t id = gNextObserver++;
    // The observer is copied, not moved, because the edit may have to run again on a newer list.
    editObservers([&](Observers& list) { list.push_back({id, observer}); });
    return id;
}

// An id that is not in the list, 0 included, leaves the same observers subscribed.
void AdsManager1::unsubscribeDebugLog(std::uint64_t id) {
    editObservers([&](Observers& list) {
        std::erase_if(list, [&](const Observer& o) { return o.id == id; });
    });
}

void AdsManager1::DebugLog(const std::string& msg) {
    for (const auto& o : *gObservers.load()) o.fn(msg);
    // The hub may have no log; the message then goes to the observers alone.
    if (auto* log = AdsAdopter::log()) log->info(msg);
}

// --- Requests through Instance -----------------------------------------------------------------

void AdsManager1::requestShufflingPriorityAd() {
    if (auto* m = Instance.get()) m->showShufflingPriorityAd();
}

void AdsManager1::requestRewardedAdmob() {
    if (auto* m = Instance.get()) m->showRewardedAdmob();
}

void AdsManager1::requestAppOpenAd() {
    if (auto* m = Instance.get()) m->showAppOpenAdd();
}

void AdsManager1::requestBannerShow() {
    auto* m = Instance.get();
    // Both the manager and its banner may be absent, and the request is then dropped in silence.
    auto* admob = m ? m->admobAdsManager.get() : nullptr;
    if (auto* b = admob ? admob->admobBanner.get() : nullptr) b->ShowAd();
}

void AdsManager1::requestBannerHide() {
    auto* m = Instance.get();
    auto* admob = m ? m->admobAdsManager.get() : nullptr;
    if (auto* b = admob ? admob->admobBanner.get() : nullptr) b->HideAd();
}

bool AdsManager1::isAppOpenAdReady() {
    auto* m = Instance.get();
    auto* admob = m ? m->admobAdsManager.get() : nullptr;
    auto* a = admob ? admob->admobAppOpenAd.get() : nullptr;
    return a && a->isAppOpenAdReadyToShow();
}

}  // namespace ads
