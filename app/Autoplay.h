#pragma once
// The autoplay bot (`--autoplay`): a player made of code. It is an input source, not a cheat:
// each frame it reads what the screen shows (the player camera's view, what a ray through a
// point of that view strikes, the buttons and their labels on screen, the tutorial's hand)
// and answers through the same named inputs a player's hands feed: the look axes, "Fire1",
// "Fire2", the scope wheel, the steadying key, taps and clicks at pixels. Everything it does
// takes effect at the next frame, as a device's input would.
//
// What it does, in order of what it sees:
//   a result menu      reads the labels and presses NEXT when another mission follows in
//                      the scene list, otherwise MENU (RETRY after a lost mission); in a
//                      campaign, MENU too when the coins buy something (FrontEndAutoplay);
//   the front end      the main menu, the store and mission selection (FrontEndAutoplay);
//   the intro          presses the SKIP button after a moment;
//   a tutorial lesson  touches the lesson's area once it has read the hand;
//   the player's view  sweeps the view through the scope, scanning it with rays; turns
//                      onto a figure the rays find, zooms in, holds its breath and fires when
//                      the centre of the scope rests on a standing man's head (a body after
//                      a while without a head to aim at), then looks for the next one.
//
// It never reads a soldier's state: targets are only what its rays strike, tracked from one
// frame's hits to the next. Deterministic: no wall clock, and its own randomness (the human
// styles' aiming error) comes from the run's seed, so the same seed gives the same game.
//
// Styles (`--autoplay=STYLE`):
//   fast      (plain --autoplay) the quick sure shot above: head shots, fast turns;
//   human     sees and aims as a person could: 0.5 s to react to a man who comes into view,
//             the view turns at most 90 degrees a second unscoped and 15 scoped, it settles
//             0.6 s before each shot, aims at the middle of the body and misses by up to
//             0.3 m at the target; it takes a health kit below 35 % health;
//   careless  the human's hands, but it waits 10 s after the alarm, never heals and misses
//             half its shots.
// At the end of each mission it plays it prints one line to standard output:
//   bot: result=<won|lost> health=<0..1> shots=<n> kills=<n> seconds=<t>
//
// Lifetime: construct after the world's services (it joins the world's frame as a System,
// after the engine's systems) and destroy before the world; it removes itself.
#include <glm/glm.hpp>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/FlightAutoplay.h"
#include "app/FrontEndAutoplay.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace platform {
class Camera;
class Input;
struct RaycastHit;
}  // namespace platform

namespace combat {
class FPSController;
}

namespace app {

class Autoplay final : public platform::System {
  public:
    enum class Phase { Waiting, Menu, Intro, Tutorial, Search, Aim };
    enum class Style { Fast, Human, Careless };
    // "fast", "human" or "careless"; nullopt for anything else.
    static std::optional<Style> styleNamed(const std::string& name);

    explicit Autoplay(platform::World& world, Style style = Style::Fast, unsigned seed = 0);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // System: it looks after every per-frame call, so it sees this frame's result.
    void afterUpdate(platform::World& world) override;
    void sceneChanged(platform::World& world) override;

    // Started on a mission (`--scene LevelN`): the run ends once that mission's result menu
    // is up. Otherwise the bot plays on as a player would, and ends the run when it leaves
    // the last mission's success menu with no mission after it.
    bool oneMission = false;

    Phase phase() const { return phase_; }
    int shotsFired() const { return shots_; }
    int buttonsPressed() const { return presses_; }

  private:
    bool noMissionLeft_ = false;  // it left the last mission: the run ends at the next scene
    struct Candidate {
        platform::Ref<platform::GameObject> figure;  // the root of what the rays struck
        glm::vec3 point{0};                          // where, in the world
    };
    struct Sight {  // one frame's look at the target
        bool seen = false, head = false;
        glm::vec3 aim{0};  // the point to put the scope's centre on
        bool body = false;
        glm::vec3 bodyCentre{0};  // the middle of what shows of his body
    };
    // How the styles differ. Turn rates in degrees a second, times in seconds.
    struct Pace {
        double react = 0;  // a man in view is acted on this long after he shows
        float turnWide = 240, turnScoped = 72;
        double settle = 0;       // held on the mark this long before a shot
        bool bodyShots = false;  // the middle of the body, not the head
        float spread = 0;        // metres off the mark at the target
        float healBelow = -1;    // health under which a kit is taken (< 0: never)
        double waitAfterAlarm = 0;
        float missShare = 0;  // share of shots pulled wide on purpose
    };
    static Pace paceOf(Style style);

    bool handleMenus(platform::World& world);
    bool handleTutorial(platform::World& world);
    void play(platform::World& world);
    void search(platform::World& world, platform::Camera& cam);
    void aim(platform::World& world, platform::Camera& cam);
    void aimAsAPerson(platform::World& world, platform::Camera& cam, const Sight& s);
    void heal(platform::World& world);
    void reportOutcome(platform::World& world);
    // What the bot shoots at: the part a ray struck, by its tag. New kinds of target (a
    // lock, a vehicle) are added here.
    static bool isTarget(const platform::GameObject& part);
    Sight look(platform::World& world, platform::Camera& cam);
    bool scanRay(platform::World& world, const glm::vec3& from, const glm::vec3& dir,
                 platform::RaycastHit& hit);
    void turnTowards(const glm::vec3& from, const glm::vec3& to, const glm::vec3& forward,
                     float maxDegrees);
    void holdStill();
    void setScope(bool up, float fov);
    void setZoom(float fov, float lo, float hi);
    void pressFire();
    void releaseInputs();
    bool isOwnRig(const platform::GameObject& o) const;
    bool covered(platform::World& world, const platform::Camera& cam) const;
    double now() const { return world_.time().unscaledTime; }

    platform::World& world_;
    platform::Input* input_ = nullptr;
    Style style_;
    Pace pace_;
    std::mt19937 rng_;
    Phase phase_ = Phase::Waiting;
    int shots_ = 0;

    // The mission being played, for the line at its end.
    const void* mission_ = nullptr;  // the controller it saw last (identity only)
    bool reported_ = false;
    double missionSince_ = 0;  // real seconds
    int missionShots_ = 0;
    float health_ = 1;  // the health bar as last seen

    // The human styles' hands.
    double targetSince_ = 0;    // when the man it aims at showed
    double settledSince_ = -1;  // on the mark since
    glm::vec2 offset_{0};       // this shot's error, metres right and up at the target
    bool offsetDrawn_ = false;
    double alarmAt_ = -1;
    double lastHeal_ = -100;
    int presses_ = 0;
    int menuPresses_ = 0;  // menu presses in this scene

    // The rig it plays, found when the player's view first shows.
    platform::Ref<platform::GameObject> player_;
    platform::Ref<combat::FPSController> motor_;
    glm::vec3 home_{0, 0, -1};  // the heading the view had when play began
    bool homeSet_ = false;

    // Reaction times: how long something has been in view before it is acted on.
    struct Seen {
        std::string what;
        double since = 0;
        double readFor(const std::string& w, double now) {  // seconds `w` has been in view
            if (w != what) what = w, since = now;
            return now - since;
        }
        void forget() { what.clear(); }
    };
    Seen menuSeen_, lessonSeen_;
    double lastPress_ = -100;  // real seconds

    // Search: an interlaced scan of the view, and the sweep of headings it looks along.
    long scanIndex_ = 0;
    int sweepLeg_ = 0;
    double legSince_ = 0;
    bool lockLineShown_ = false;  // the rescue's "shoot the lock" line, as last seen

    // Aim.
    Candidate target_;
    glm::vec3 lastAim_{0};
    glm::vec3 settled_{0};  // the aim point, low-passed
    float speed_ = 0;       // how fast that moves, smoothed (m/s)
    int lostFrames_ = 0;
    double aimSince_ = 0;
    double headSeen_ = -100;
    double stillSince_ = -1;
    double lastShot_ = -100;  // game time
    bool fireHeld_ = false;

    // Controls in flight: look commands given but not yet seen in the view (degrees).
    glm::vec2 pending_[2]{};
    bool scopeTogglePending_ = false;
    double scopeToggled_ = -100;
    int zoomCooldown_ = 0;
    bool wheelHeld_ = false;
    bool steadying_ = false;
    FlightAutoplay flight_;      // the flight template's pilot
    FrontEndAutoplay frontEnd_;  // the menus, the store and mission selection
};

}  // namespace app
