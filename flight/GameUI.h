#pragma once
// The flight template's HUD, drawn in the immediate-mode GUI pass: kills, score, armour,
// the current weapon (icon, ammunition, reload) while playing; the game-over menu; the
// pause menu (Escape), which stops game time. Parts it cannot find (no score keeper, the
// player shot down) are left out. Every way out of a menu runs the game at time scale 1.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"

namespace flight {

class PlayerController;

class GameUI : public platform::Component {
    KV_COMPONENT(GameUI)
  public:
    static constexpr int kPlaying = 0, kGameOver = 1, kPaused = 2;

    platform::Ref<platform::UiSkin> skin;
    platform::TextureRef Logo;
    int Mode = kPlaying;
    // Optional: the on-screen flight controls, hidden while a menu is up.
    platform::Ref<platform::GameObject> TouchControls;

    static void describe(platform::ClassBuilder<GameUI>& c);
    void onGUI() override;

    // The menu buttons' actions.
    void Restart();
    void MainMenu();
    void Resume();
    void Pause();

  private:
    void drawPlaying(PlayerController* player);
    void drawMenu(const char* title, PlayerController* player);
};

}  // namespace flight
