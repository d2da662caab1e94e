// The engine's services, made in the reverse of their order, still run in it in every stage.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/sdk/SdkHost.h"
#include "platform/tween/Tweener.h"

namespace {

TEST(EngineServices, RunInTheListedOrderWhateverOrderTheyAreMadeIn) {
    platform::Log log;
    platform::World world(log);
    platform::MeshLibrary meshes;
    platform::TextureLibrary textures;
    platform::SoundBank sounds;
    // Made in the reverse of the engine's order.
    auto sdk = std::make_unique<platform::SdkHost>(world, platform::SdkSettings{});
    auto renderer = std::make_unique<platform::Renderer>(meshes, textures, nullptr);
    renderer->attach(world);
    auto audio = std::make_unique<platform::Audio>(
        world, sounds, std::make_unique<platform::RecordingAudioBackend>());
    auto tween = std::make_unique<platform::Tweener>(world);
    auto anim = std::make_unique<platform::AnimationSystem>(world);
    auto nav = std::make_unique<platform::NavMesh>(world);
    auto physics = std::make_unique<platform::PhysicsWorld>(world);

    const std::vector<platform::System*> listed = {
        physics.get(), nav.get(), anim.get(), tween.get(), audio.get(), renderer.get(), sdk.get()};
    EXPECT_EQ(world.systems(), listed);
    world.shutdown();
    // Gone as the engine lets them go: the last made (the first listed) last.
    sdk.reset();
    renderer.reset();
    audio.reset();
    tween.reset();
    anim.reset();
    nav.reset();
    physics.reset();
}

}  // namespace
