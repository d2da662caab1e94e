#pragma once
// The clip players' part of the frame: in stage 3, after every per-frame call, each
// enabled player advances by the frame's game time (so the time scale slows or pauses
// it) and writes its pose. Players register themselves while enabled; a player in a world
// without the system keeps its state but does not move.
//
// Level of detail: given a viewpoint, a figure far from it writes its pose every few frames
// (its clip times, weights and ends still advance every frame, so what scripts read is the
// same); a figure near it, or any figure while no viewpoint is set, every frame.
//
// Lifetime: destroy the system (or call detach()) before its world.
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace platform {

class AnimationSystem;

// The base of Animation and Animator.
class AnimPlayerComponent : public Component {
  public:
    ClipPlayer& player() { return player_; }
    const ClipPlayer& player() const { return player_; }

    // Advance by this frame's time and write the pose. The system calls it in stage 3.
    virtual void tick(const Time& time) = 0;
    // Write the pose for the states' current times now, without advancing.
    void sample();

    void onEnable() override;
    void onDisable() override;

    // Set by the system around tick(): this frame the pose may be left as it is.
    bool poseDeferred_ = false;
    std::uint32_t lodPhase_ = 0;   // spreads far figures' pose frames evenly
    std::uint32_t poseEvery_ = 1;  // the frames between poses when last ticked (a cache hint)

  protected:
    // tick()'s last step: writes the pose unless this is a deferred frame (a clip that ended
    // this frame is still shown, so its last pose is never skipped).
    void samplePose();
    // The clip of that name: the world's library, else the built-in one. Null if unknown,
    // with one error line per name and component.
    ClipPtr resolveClip(std::string_view name);
    AnimationState* stateFor(std::string_view name, bool report = true);
    virtual void initState(AnimationState&) {}

    ClipPlayer player_;

  private:
    std::vector<std::string> reported_;  // names and paths already logged
};

class AnimationSystem : public System {
  public:
    // Where the figures are seen from. `zoom` > 1 for a narrowed view (a scope): distances
    // count as that many times shorter. False: no viewpoint now, every figure at full rate.
    struct Viewpoint {
        glm::vec3 position{0};
        float zoom = 1;
    };
    using ViewpointSource = std::function<bool(Viewpoint&)>;
    void setViewpoint(ViewpointSource source) { viewpoint_ = std::move(source); }
    // Within fullRateDistance (after zoom) a figure is posed every frame; beyond it every
    // floor(distance / fullRateDistance) frames, at most maxInterval.
    float fullRateDistance = 30;
    int maxInterval = 4;
    // The frames between poses for a figure at that distance (1: every frame).
    int poseInterval(float distance) const;

    AnimationSystem() = default;
    explicit AnimationSystem(World& world) { attach(world); }
    ~AnimationSystem() override { detach(); }
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Become the world's animation service and join its frame.
    void attach(World& world);
    void detach();

    void afterUpdate(World& world) override;

    void add(AnimPlayerComponent& p);
    void remove(AnimPlayerComponent& p);
    size_t playerCount() const;

  private:
    World* world_ = nullptr;
    std::vector<Ref<AnimPlayerComponent>> players_;
    ViewpointSource viewpoint_;
    std::uint32_t nextPhase_ = 0;
};

}  // namespace platform
