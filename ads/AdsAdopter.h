#pragma once
// The ad and analytics hub. Gameplay and menu code ask for ads and log analytics events
// through these static entry points without holding any ad object; the orchestrator and the
// analytics component fill the slots once they exist. Until then each request is a logged
// no-op, so the game runs with no ad network and no analytics at all.
//
// Main thread only. The slots are static: bindings outlive scene loads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace ads {

// A list of handlers run in the order they were bound. A handler bound with an owner lapses
// when the owner is destroyed, so a component that forgets to unbind is never called into
// freed memory; unbinding explicitly is still the rule.
template <class... Args>
class Multicast {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;  // 0 is never a binding

    constexpr Multicast() = default;

    Id bind(const platform::Object& owner, Handler fn) {
        return add(owner.lifeline(), std::move(fn));
    }
    // For code that is not a scene object (tests, statics): nothing makes it lapse.
    Id bindUnowned(Handler fn) { return add(nullptr, std::move(fn)); }
    // Replace every handler by this one.
    Id assign(const platform::Object& owner, Handler fn) {
        clear();
        return bind(owner, std::move(fn));
    }
    void unbind(Id id) {
        std::erase_if(entries_,
                      [&](const auto& e) { return e->id == id && (e->bound = false, true); });
    }
    void unbindAll(const platform::Object& owner) {
        auto* life = owner.lifeline().get();
        std::erase_if(entries_, [&](const auto& e) {
            return e->owner.get() == life && (e->bound = false, true);
        });
    }
    void clear() {
        for (auto& e : entries_) e->bound = false;
        entries_.clear();
    }

    // Empty ("null") when no live handler is left.
    bool empty() const { return size() == 0; }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_) n += e->live();
        return n;
    }

    // Runs every live handler. A handler may bind or unbind during the call: one unbound (or
    // whose owner died) before its turn is skipped, one bound during the call waits for the next.
    void operator()(Args... args) {
        std::erase_if(entries_, [](const auto& e) { return !e->live(); });
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->live()) e->fn(args...);
    }

  private:
    struct Entry {
        Id id;
        std::shared_ptr<platform::Lifeline> owner;  // null: unowned
        bool owned;
        Handler fn;
        bool bound = true;
        bool live() const { return bound && (!owned || (owner && owner->target)); }
    };

    Id add(std::shared_ptr<platform::Lifeline> owner, Handler fn) {
        if (!fn) return 0;
        bool owned = owner != nullptr;
        entries_.push_back(
            std::make_shared<Entry>(Entry{next_, std::move(owner), owned, std::move(fn)}));
        return next_++;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Id next_ = 1;
};

class AdsAdopter : public platform::Component {
    KV_COMPONENT(AdsAdopter)
  public:
    using AdsDelegate = Multicast<>;
    using FirebaseDelegate = Multicast<const std::string&>;  // an analytics event name

    // The slots, in declared order. Most stay empty for the whole run.
    static inline constinit FirebaseDelegate firebaseDelegate;
    static inline constinit AdsDelegate banner;
    static inline constinit AdsDelegate rectBanner;
    static inline constinit AdsDelegate showAdmobInterstitialDelElseSPriority;
    static inline constinit AdsDelegate showVorrelAdDel;
    static inline constinit AdsDelegate rewardedAdmob;
    static inline constinit AdsDelegate rewardedVorrel;
    static inline constinit AdsDelegate showShufflingAdDel;
    static inline constinit AdsDelegate hideBanner;
    static inline constinit AdsDelegate hideRectBanner;
    static inline constinit AdsDelegate admobInterstitial;
    static inline constinit AdsDelegate vorrelInterstitial;
    static inline constinit AdsDelegate admobVorrelInterstitial;
    static inline constinit AdsDelegate vorrelAdmobInterstitial;
    static inline constinit AdsDelegate rewardedAdmobVorrel;
    static inline constinit AdsDelegate rewardedVorrelAdmob;
    static inline constinit AdsDelegate splashInterstitial;
    static inline constinit AdsDelegate failedAds;
    static inline constinit AdsDelegate pausedAds;
    static inline constinit AdsDelegate completeAds;
    static inline constinit AdsDelegate fbInterstitialReq;
    static inline constinit AdsDelegate fbInterstitial;

    // The debug log the entry points write to; the app sets it at start. With none, they
    // log nothing. The log must outlive every call.
    static void setLog(platform::Log* log) { log_ = log; }
    static platform::Log* log() { return log_; }

    // Entry points: call the slot and log "... Invoked", or log "... is null" if it is empty.
    static void showBanner();
    static void showRectBanner();
    static void showAdmobInterstitial();
    static void showVorrelAd();
    static void loadFbInterstitial();
    static void showFbInterstitial();
    static void showShufflingAd();
    static void logEvent(const std::string& msg);

    // Empties every slot (tests; a fresh start).
    static void clearAll();

  private:
    static inline constinit platform::Log* log_ = nullptr;
};

}  // namespace ads
