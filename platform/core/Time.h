#pragma once
// Frame time, time scale and the physics step. The world advances it once per frame
// from the real seconds it is given, so a test or headless run drives it with a virtual clock.
#include <cstdint>

namespace platform {

struct Time {
    double time = 0;          // game seconds, scaled; stops while timeScale is 0
    double deltaTime = 0;     // game seconds this frame (the physics step inside physics calls)
    double unscaledTime = 0;  // real seconds since start
    double unscaledDeltaTime = 0;
    double fixedTime = 0;  // game time of the last physics step
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  // physics step, seconds; may be set down to 0.001 at run time
    float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch never runs more game time than this
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;  // frames a second the application asks for; -1 = platform default
    bool inFixedStep = false;

    double realtimeSinceStartup() const { return unscaledTime; }
};

}  // namespace platform
