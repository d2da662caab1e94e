#pragma once
// The vehicle yard's viewing aid: key k ("1", "2", ...) shows the k-th of `views` (an
// object with a Camera) and switches the others off, so each vehicle can be watched and
// photographed alone. `first` is the view shown at the start (0-based).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace enemies {

class ViewSwitcher : public platform::Component {
    KV_COMPONENT(ViewSwitcher)
  public:
    std::vector<platform::Ref<platform::GameObject>> views;
    int first = 0;

    static void describe(platform::ClassBuilder<ViewSwitcher>& c);
    void start() override;
    void update() override;
    void Show(int index);
};

}  // namespace enemies
