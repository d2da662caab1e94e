#pragma once
// The analytics component: binds itself as the whole content of the hub's firebaseDelegate
// slot on its first frame and forwards each event name to the analytics SDK, which writes
// it to events.log in the data folder (the AppPaths service). The SDK's dependency check
// runs once; events are sent whatever it answers.
#include <string>

#include "ads/AdsAdopter.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform::analytics {
struct App;
}

namespace ads {

class FirebaseManager : public platform::Component {
    KV_COMPONENT(FirebaseManager)
  public:
    static inline constinit platform::Ref<FirebaseManager> Instance;  // the latest one created

    void awake() override;
    void start() override;
    void onDestroy() override;

    void logEvent(const std::string& msg);
    const platform::analytics::App* app() const { return firebaseApp; }

  private:
    const platform::analytics::App* firebaseApp = nullptr;
    AdsAdopter::FirebaseDelegate::Id binding_ = 0;
};

}  // namespace ads
