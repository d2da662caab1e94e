#pragma once
// The clip players' part of the frame: in stage 3, after every per-frame call, each
// enabled player advances by the frame's game time (so the time scale slows or pauses
// it) and writes its pose. Players register themselves while enabled; a player in a world
// without the system keeps its state but does not move.
//
// Lifetime: destroy the system (or call detach()) before its world.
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

  protected:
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
};

}  // namespace platform
