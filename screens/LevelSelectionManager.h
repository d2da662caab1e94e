#pragma once
// A level-selection screen of one game mode: numbers its level buttons 1..n, opens those up
// to the mode's highest unlocked level, and starts the gameplay scene through a short
// loading run. The chosen mode, level and level count are kept across scene loads.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Value.h"
#include "platform/ui/Selectables.h"

namespace Qor {

class LevelSelectionManager : public platform::Component {
    KV_COMPONENT(LevelSelectionManager)
  public:
    static inline int _CurrentMode = 0;
    static inline int _CurrentLevel = 0;  // 0-based
    static inline int _TotalLevels = 0;

    int currentMode = 0;
    std::vector<platform::Ref<platform::Button>> levelSelectionButtons;  // first child: label
    std::vector<platform::Ref<platform::GameObject>> levelSelectionLocks;

    static void describe(platform::ClassBuilder<LevelSelectionManager>& c);
    void start() override;

    void setLevelSelectionButtons();
    void setLevelSelectionButtonsLocks();
    void selectMode();
    // The level's number as its button shows it ("1" for the first level).
    void setCurrentLevel(const std::string& levelNumberText);
    void loadGamePlay();

  private:
    void setCurrentLevelBound(const platform::Value& text);
};

}  // namespace Qor
