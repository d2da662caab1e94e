#pragma once
// What the whole game may ask of the mission being played, without knowing its classes.
//
// `live`: a mission is being played right now: its controls are on, no pause, no lesson, no
// result. The mission controller writes it each frame and clears it when it goes; the ads
// read it to keep an ad nobody asked for off a game in progress.
//
// The ad hold: on a phone a full-screen ad covers the game and the game beneath it pauses.
// A mission does the same: while an ad is up over it (its intro included), game time stops,
// its sounds pause, and the briefing's typing waits; when the ad closes all of it resumes
// where it was. The mission's components call holdForAds() each frame; one state for the
// whole game, so two callers in one frame agree.
namespace platform {
class World;
}

namespace game {

struct MissionState {
    static inline bool live = false;
};

// Whether an ad is on screen now (no ad service: never).
bool adShowing(platform::World& world);

// Applies or lifts the hold as an ad appears or goes. True while it holds.
bool holdForAds(platform::World& world);
bool adHoldOn();

}  // namespace game
