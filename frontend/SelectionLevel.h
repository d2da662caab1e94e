#pragma once
// The mission-selection screen of "MissionSelection": nine mission pictures in a row, 16
// units apart, that the view glides along; a title and a typed-out briefing per mission;
// locks from the cleared flags; and the loading bar once a mission starts loading. Its
// buttons are drawn in the immediate-mode GUI pass, in rectangles proportional to the
// screen, so they sit the same on every screen shape.
//
// The mission cursor imageCount outlives scenes: the main menu's Play resets it to 1, the
// first opening in a run moves it past the cleared missions, and the mission controller
// reads it to label its analytics events.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class AsyncLoad;
class Image;
class Text;
class UiSkin;
}  // namespace platform

namespace frontend {

class SelectionLevel : public platform::Component {
    KV_COMPONENT(SelectionLevel)
  public:
    // The mission chosen or shown last (1 to 9). Outlives scenes; the main menu's Play resets it.
    static inline int imageCount = 1;
    // True until the screen has opened once in this run.
    static inline bool isFirstTimeMenuLoaded = true;

    // The title and briefing of mission n (1..9); empty outside that range.
    static std::string_view missionTitle(int n);
    static std::string_view missionBriefing(int n);
    // Whether mission n may be played: mission 1 always, mission n once n-1 is cleared.
    static bool isOpen(const platform::World& world, int n);

    platform::Ref<platform::GameObject> image1, image2, image3, image4, image5, image6, image7,
        image8, image9;
    platform::Ref<platform::UiSkin>
        myskin;  // custom styles: 0 next, 1 previous, 2 play, 3 back, 4 text
    platform::Ref<platform::GameObject> TextObj;     // briefing
    platform::Ref<platform::GameObject> TextMisObj;  // title
    platform::Ref<platform::GameObject> LoadingTexture;
    platform::Ref<platform::Text> Loadingtext;
    platform::Ref<platform::Image> LoadingBar;  // its horizontal scale is the fraction loaded
    platform::TextureRef emptyProgressBar, fullProgressBar,
        loadingkaTexture;  // declared; not drawn
    platform::Ref<platform::GameObject> LoadingGOFull;
    platform::Ref<platform::GameObject> BGMusicGO;
    platform::FontRef font;
    platform::SoundRef buttonClick;
    platform::Ref<platform::GameObject> mainCanvasText1, mainCanvasText2, major;

    static void describe(platform::ClassBuilder<SelectionLevel>& c);
    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;

    void leftMove();   // next mission
    void rightMove();  // previous mission
    void LoadLevel(const std::string& name);
    platform::Routine showAdThenLoadLevel(std::string name);
    void clickSound();
    void OpenMap();  // the "MAP" button: the same missions as places on a map

    // The background load of the chosen mission; empty while browsing.
    const std::shared_ptr<platform::AsyncLoad>& load() const { return asyncvar; }
    // The whole percent the loading bar shows.
    int shownPercent() const { return percent_; }

  private:
    platform::Ref<platform::GameObject> image(int n) const;
    void pressPlay(int n);
    void showProgress();
    void backToChoosing();  // the loading screen away, the missions and their buttons back

    std::shared_ptr<platform::AsyncLoad> asyncvar;
    bool loadRequested_ = false;  // a play press is on its way to the load
    int percent_ = 0;
};

}  // namespace frontend
