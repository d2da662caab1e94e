// The bullet camera's close-up frames its shot: in real bot runs of missions (the camera is
// the same in all of them), from the moment it lets go of the bullet until it hands back,
// the struck man, and then his corpse, stays in the middle third of its picture, across and
// up and down, whichever preset frames him.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "combat/AS_ActionCamera.h"
#include "combat/BulletCamera.h"
#include "combat/RandomDeathAnims.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderComponents.h"

namespace app::test {
namespace {

using platform::GameObject;
using platform::Ref;

// Watches every frame of every close-up: where the man's middle (his pelvis, the rigs' middle
// joint) falls in the action camera's picture, as -1..1 across and up.
struct CloseUpWatch {
    Ref<GameObject> camera;  // the close-up being watched
    Ref<GameObject> man;
    glm::vec3 lastSeen{0};
    bool fallen = false;
    int closeUps = 0, frames = 0, outside = 0;
    float worst = 0;
    std::string worstAt;

    void look(platform::World& w) {
        GameObject* camObject = w.findWithTag("myActionCam");
        auto* action = camObject ? camObject->getComponent<combat::myActionCam>() : nullptr;
        auto* cam = camObject ? camObject->getComponent<platform::Camera>() : nullptr;
        if (!action || !cam || !action->once || !cam->enabled() || action->handedBack()) return;
        if (camera.get() != camObject) {  // a new close-up: the man it was aimed at
            camera = camObject;
            man = action->enemy ? action->enemy->root() : nullptr;
            fallen = false;
            if (man) ++closeUps;
        }
        if (!man && !fallen) {  // he is down: his corpse lies where he stood
            fallen = true;
            float nearest = 2;
            for (auto* corpse : w.findObjectsOfType<combat::RandomDeathAnims>())
                if (float d = glm::distance(corpse->transform().position(), lastSeen);
                    d < nearest) {
                    nearest = d;
                    man = &corpse->gameObject();
                }
        }
        if (man) lastSeen = man->transform().position();
        GameObject* pelvis = man ? man->findChild("Pelvis") : nullptr;
        if (!pelvis) return;
        const auto* screen = w.service<platform::Screen>();
        const float aspect = screen ? float(screen->width) / float(screen->height) : 16.0f / 9;
        const glm::vec4 clip = cam->projectionMatrix(aspect) * cam->viewMatrix() *
                               glm::vec4(pelvis->transform().position(), 1);
        ++frames;
        const float off =
            clip.w <= 0 ? 99.0f : std::max(std::abs(clip.x / clip.w), std::abs(clip.y / clip.w));
        if (off > 1.0f / 3) ++outside;
        if (off > worst) {
            worst = off;
            worstAt = man->name() + " at " + std::to_string(clip.x / clip.w) + ", " +
                      std::to_string(clip.y / clip.w) + " (close-up " + std::to_string(closeUps) +
                      ")";
        }
    }
};

struct Case {
    const char* scene;
    int preset;  // the scene's action-camera preset; -1: each shot's own pick
    int closeUps;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.scene << " preset " << c.preset;
}

class CloseUpFraming : public ::testing::TestWithParam<Case> {};

TEST_P(CloseUpFraming, TheStruckManStaysInTheMiddleThird) {
    const Case c = GetParam();
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow(c.scene));
    if (c.preset >= 0)
        run.world()
            .createObject("ActionCameraPresets")
            .addComponent<combat::AS_ActionCamera>()
            .PresetIndex = c.preset;
    Autoplay bot(run.world());
    bot.oneMission = true;
    CloseUpWatch watch;
    ASSERT_TRUE(run.runUntil(
        [&] {
            watch.look(run.world());
            return run.world().quitRequested();
        },
        240));
    EXPECT_EQ(watch.closeUps, c.closeUps);
    EXPECT_GT(watch.frames, 60 * c.closeUps) << "each close-up watched for a second or more";
    EXPECT_EQ(watch.outside, 0) << "of " << watch.frames << " frames; worst " << watch.worstAt;
    if (c.preset >= 0) {
        EXPECT_TRUE(run.sink->contains("bullet camera close-up: " +
                                       combat::AS_ActionCamera::defaults()[c.preset].name));
    }
}

// Level1 has two close-ups (the first kill and the last); the others the last man's.
INSTANTIATE_TEST_SUITE_P(
    Missions, CloseUpFraming,
    ::testing::Values(Case{"Level1", 0, 2}, Case{"Level1", 1, 2}, Case{"Level1", 2, 2},
                      Case{"Level3", -1, 1}, Case{"Level7", -1, 1}),
    [](const auto& info) {
        return std::string(info.param.scene) + "_" +
               (info.param.preset < 0
                    ? std::string("picked")
                    : combat::AS_ActionCamera::defaults()[info.param.preset].name);
    });

}  // namespace
}  // namespace app::test
