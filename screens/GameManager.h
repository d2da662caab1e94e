#pragma once
// The gameplay scene's manager: its panels, and what completing a level does: pay 1000 of
// the framework's cash and open the next level of the mode, once per scene. Registered as
// "Qor::GameManager" (the flight template has a GameManager of its own).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"

namespace Qor {

class GameManager : public platform::Component {
  public:
    static constexpr const char* kClassName = "Qor::GameManager";
    const platform::ClassInfo& classInfo() const override {
        return platform::classInfoOf<GameManager>();
    }

    static constexpr float kCompletionCash = 1000;

    platform::Ref<platform::GameObject> gamePlayPanel, pausePanel, completePanel, failedPanel;
    platform::Ref<platform::Text> levelNumber;

    static void describe(platform::ClassBuilder<GameManager>& c);
    void start() override;

    void pauseMethod();
    void resume();
    void completeMethod();
    void failedMethod();
    void menu();
    void restart();
    void next();

  private:
    void unlockNextLevel();
    bool paid_ = false;  // this scene's completion has paid and unlocked
};

}  // namespace Qor
