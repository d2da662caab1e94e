/*
 * Forwards event names from the hub's delegate slot to Firebase Analytics. The start method
 * launches the dependency check and binds the slot straight away, so events may pass before the
 * check has answered. The check's result only decides whether app() has something to return.
 */
#include "ads/FirebaseManager.h"

#include "ads/AdsSdk.h"
#include "platform/sdk/Analytics.h"

namespace ads {

namespace analytics = platform::analytics;

void FirebaseManager::awake() {
    Instance = this;
}

void FirebaseManager::start() {
    if (auto* sdk = sdkOf(*this))
        analytics::Analytics::checkAndFixDependenciesAsync(
            *sdk, sdk->queue().bind(
                      platform::Ref<FirebaseManager>(this),
                      [](FirebaseManager& s, analytics::DependencyStatus status) {
                          // firebaseApp stays null until this answer arrives, and for good if the
                          // status is anything else.
                          if (status == analytics::DependencyStatus::Available)
                              s.firebaseApp = analytics::Analytics::defaultApp();
                          else
                              s.world().log().error(
                                  std::string("Could not resolve all Firebase dependencies: ") +
                                  analytics::name(status));
                      }));
    // Without waiting for the check; the slot never holds two managers.
    binding_ = AdsAdopter::firebaseDelegate.assign(
        *this, [this](const std::string& msg) { logEvent(msg); });
}

void FirebaseManager::onDestroy() {
    // A zero id means start never bound the slot, so there is nothing to remove.
    if (binding_) AdsAdopter::firebaseDelegate.unbind(binding_);
    binding_ = 0;
}

void FirebaseManager::logEvent(const std::string& msg) {
    try {
        auto* sdk = sdkOf(*this);
        // A run with no SDK takes the same path as a failed initialisation: one log line, and the
        // caller sees no exception. Exceptions of other types still pass through to the caller.
        if (!sdk) throw analytics::InitializationError("no analytics service in this run");
        analytics::Analytics::logEvent(*sdk, msg);
    } catch (const analytics::InitializationError& e) {
        world().log().info(std::string("Firebase initialization exception caught: ") + e.what());
    }
}

}  // namespace ads
