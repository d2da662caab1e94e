#pragma once
// The bot's hands outside the missions: the main menu, the store and mission selection, as a
// player meets them on the way through the campaign. Like the mission bot it reads only what
// the screen shows (the buttons and their labels, the store's item and balance, the title of
// the mission on show) and the player's own belongings, and answers with clicks.
//
//   main menu          PLAY;
//   store              buys what a sensible player buys with the coins he has: the next
//                      armour first, then the next rifle (one of each in turn), a pack of
//                      health kits when he has none; then PLAY;
//   mission selection  after a win that left coins worth spending, back to the store first;
//                      otherwise steps to the first mission not yet cleared and plays it.
//
// The campaign is the run from the front end: it keeps the tally of the missions played and
// prints the last line of the run:
//   bot: campaign won=<n>/9 coins=<c> seconds=<game s> frames=<n> retries=<r> most=<m>
// (retries: the missions lost and played again; most: the most any one mission needed).
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/World.h"

namespace platform {
class Input;
}

namespace app {

class FrontEndAutoplay {
  public:
    // Plays this frame when a front-end screen is up; true if it did (or is waiting there).
    bool play(platform::World& world, platform::Input& input, double now);
    // On a success menu: leave by MENU, for the store, rather than NEXT.
    bool wantsStore(const platform::World& world) const;
    // A mission's outcome, as the mission bot saw it.
    void missionEnded(platform::World& world, int mission, bool won);
    // The run has met the front end: it is a campaign.
    bool campaign() const { return campaign_; }
    // Prints the campaign's line once (if this run was one).
    void finish(platform::World& world);

    int won() const { return static_cast<int>(won_.size()); }
    int retriesOf(int mission) const;

  private:
    struct Purchase {
        int category;  // StoreController::Category, as an int (the header stays light)
        int item;
        int price;
    };
    std::optional<Purchase> nextPurchase(const platform::World& world) const;
    bool playMainMenu(platform::World& world, platform::Input& input, double now);
    bool playStore(platform::World& world, platform::Input& input, double now);
    bool playSelection(platform::World& world, platform::Input& input, double now);
    bool ready(double now) const;
    void pressed(platform::World& world, double now, const std::string& what);

    bool campaign_ = false;
    bool shopping_ = false;  // a win left coins to spend: the store before the next mission
    bool finished_ = false;
    bool storeGivenUp_ = false;  // a buy that would not go through: none until the next win
    double lastPress_ = -100;
    double sceneSince_ = -1;
    std::string scene_;
    std::set<int> won_;
    std::map<int, int> losses_;
};

}  // namespace app
