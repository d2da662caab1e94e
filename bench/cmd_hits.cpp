// korvane-bench hits: a kill shot through the bullet camera in a real window, with the game's
// own templates (camera bullet, corpse, blood) and hit components. Three soldiers stand on a
// field below the hide-out; the camera bullet flies at the nearest one's head. It can save
// a picture mid-flight and one of the corpse and its blood seen through the scope once the
// view is back. Prints one line: how the shot went.
#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Registry.h"
#include "art/Art.h"
#include "bench/Commands.h"
#include "bench/WindowRig.h"
#include "combat/BulletCamera.h"
#include "combat/CombatMath.h"
#include "combat/HitComponents.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneFiles.h"

namespace {

using namespace platform;

// Builds one joint or prop as an object with a mesh and a colour. The position is local, so a
// joint's offset counts from its parent joint; the crates pass a null parent and give field
// positions. No collider is added here, so whatever must be hit gets one separately.
GameObject& drawn(World& w, const char* name, GameObject* parent, glm::vec3 at, const char* mesh,
                  Color c) {
    auto& o = w.createObject(name, parent);
    o.transform().setLocalPosition(at);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh.name = mesh;
    r.color = c;
    return o;
}

// A standing soldier as a soldier template would build it: the humanoid joints with the
// soldier meshes, a body and a head collider, the enemy's Hit_Body on the root.
GameObject& soldier(World& w, glm::vec3 at, float yaw) {
    const Color uniform{0.36f, 0.4f, 0.26f, 1}, trousers{0.3f, 0.32f, 0.22f, 1};
    auto& root = w.createObject("Soldier");
    root.setTag("EnemyRoot");
    root.transform().setPosition(at);
    root.transform().setEulerAngles({0, yaw, 0});
    // The root's Hit_Body names the corpse template; run() later looks for its instance as
    // "SoldierCorpse(Clone)", so the two names must change together.
    auto& hits = root.addComponent<combat::Hit_Body>();
    hits.deadBodyPrefab.name = "SoldierCorpse";
    // Each height adds to its parent's: pelvis 0.95, torso 0.95 + 0.1 = 1.05, head 1.05 + 0.55 =
    // 1.6 m above the feet. run() finds the head by the path Pelvis/Torso/Head, so these names and
    // their nesting matter.
    auto& pelvis = drawn(w, "Pelvis", &root, {0, 0.95f, 0}, "soldier_pelvis", trousers);
    auto& torso = drawn(w, "Torso", &pelvis, {0, 0.1f, 0}, "soldier_torso", uniform);
    auto& head = drawn(w, "Head", &torso, {0, 0.55f, 0}, "soldier_head", uniform);
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left one. Shoulders sit 0.2 m from the middle and hips at half that, 0.1
        // m.
        const float x = side ? 0.2f : -0.2f;
        auto& shoulder = drawn(w, side ? "ShoulderR" : "ShoulderL", &torso, {x, 0.45f, 0},
                               "soldier_upper_arm", uniform);
        drawn(w, side ? "ElbowR" : "ElbowL", &shoulder, {0, -0.3f, 0}, "soldier_lower_arm",
              uniform);
        auto& hip = drawn(w, side ? "HipR" : "HipL", &pelvis, {x / 2, -0.05f, 0},
                          "soldier_upper_leg", trousers);
        drawn(w, side ? "KneeR" : "KneeL", &hip, {0, -0.45f, 0}, "soldier_lower_leg", trousers);
    }
    // The body collider sits on its own child so that it can carry the tag "Enemy" while the head
    // carries "EnemyHead". Its centre is 1.05 + 0.25 = 1.3 m up, so the box spans 0.95 to 1.65 m.
    auto& body = w.createObject("BodyHit", &torso);
    body.setTag("Enemy");
    body.transform().setLocalPosition({0, 0.25f, 0});
    body.addComponent<BoxCollider>().setSize({0.45f, 0.7f, 0.3f});
    body.addComponent<combat::Hit_Body>();
    head.setTag("EnemyHead");
    head.addComponent<SphereCollider>().setRadius(0.16f);
    head.addComponent<combat::Hit_Body>();
    auto& anim = root.addComponent<Animation>();
    anim.clip.name = "StandingFireLoop";
    return root;
}

// Returns 2 for a bad size or range, 1 when the window, the bullet template or a picture fails or
// the shot leaves no kill and corpse, and 0 otherwise.
int run(const std::vector<std::string>& args) {
    const std::string flightShot = bench::option(args, "--flight", "");
    const std::string corpseShot = bench::option(args, "--corpse", "");
    const float range = std::stof(bench::option(args, "--range", "90"));
    WindowOptions wo;
    if (!bench::parseSize(bench::option(args, "--size", "1280x720"), wo.width, wo.height) ||
        range < 10) {
        std::fprintf(stderr, "korvane-bench hits: --size wants WxH, --range at least 10 m\n");
        return 2;
    }
    // Declared before the physics and animation systems built on its world, so it is destroyed
    // after them.
    bench::WindowRig rig;
    if (!rig.open("korvane-bench hits", wo)) return 1;
    auto& window = rig.window;
    Log& log = rig.log;
    World& world = rig.world;
    Renderer& renderer = *rig.renderer;
    PhysicsWorld physics(world);
    AnimationSystem animation(world);
    ClipLibrary clips;
    art::addArtClips(clips);
    std::vector<std::string> clipErrors;
    // The clips folder is found from this source file's path, two levels up and then assets/clips,
    // so the source tree must still be where it was built. Load errors are logged and the run goes
    // on.
    clips.loadDirectory(
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/clips").string(),
        clipErrors);
    for (auto& e : clipErrors) log.error(e);
    world.setService(&clips);
    ComponentRegistry registry;
    app::registerAllComponents(registry);
    combat::registerHitComponents(registry);
    Templates templates(std::make_shared<DiskFolder>(defaultScenesDir()), registry);
    world.setService(&templates);

    // The field, the light, the hide-out and its camera.
    world.beginBatch();
    auto& sky = world.createObject("Sky");
    auto& settings = sky.addComponent<RenderSettings>();
    settings.skyMode = SkyMode::Gradient;
    settings.fog = true;
    auto& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({-50, 30, 0});
    sun.addComponent<Light>().intensity = 1.1f;
    auto& ground = world.createObject("Ground");
    ground.setTag("DirtAndDust");
    ground.transform().setLocalScale({600, 1, 600});
    auto& groundLook = ground.addComponent<MeshRenderer>();
    groundLook.mesh.name = "plane";
    groundLook.color = {0.42f, 0.47f, 0.3f, 1};
    // The collider is separate from the scaled plane, so its size is in plain metres. Centred at
    // -0.5 and 1 m thick, its top face lies at y = 0, where the soldiers stand.
    auto& groundBox = world.createObject("GroundCollider");
    groundBox.setTag("DirtAndDust");
    groundBox.transform().setPosition({0, -0.5f, 0});
    groundBox.addComponent<BoxCollider>().setSize({600, 1, 600});
    for (int i = 0; i < 6; ++i)
        drawn(world, "Crate", nullptr, {-8.0f + 7.0f * i, 0.5f, -range - 12.0f - 3.0f * (i % 2)},
              "crate", {1, 1, 1, 1});

    auto& player = world.createObject("Player");
    player.setTag("Player");
    player.transform().setPosition({0, 8, 0});
    auto& fps = world.createObject("FPSmain", &player);
    fps.transform().setLocalPosition({0, 1.6f, 0});
    auto& fpsCam = fps.addComponent<Camera>();
    fpsCam.farClip = 1500;
    fps.addComponent<AudioListener>();
    world.createObject("Canvas");
    world.createObject("GameController");

    GameObject& target = soldier(world, {0, 0, -range}, 10);
    soldier(world, {6, 0, -range - 4}, -20);
    soldier(world, {-7, 0, -range - 9}, 35);
    world.endBatch();
    // The GameController object above gets no component, so the static health is set by hand.
    mission::GameController::PlayerHealth = 100;

    // Taken before any frame runs, so it is the head of the pose as built: (0, 1.6, -90) at the
    // default range. The camera's eye is at 8 + 1.6 = 9.6 m, so the shot goes downwards.
    const glm::vec3 aimPoint = target.findChild("Pelvis/Torso/Head")->transform().position();
    fps.transform().lookAt(aimPoint);

    // This run never calls addInput(), so it must drain the SDL events itself; the window learns
    // of them only here.
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) window->handleEvent(e);
    };
    // The capture has to be requested before the frame it is meant to record. The fixed 1/60 s
    // step keeps the simulated time independent of how fast the machine draws.
    auto frame = [&](bool capture) {
        pump();
        if (capture) renderer.captureNextFrame();
        world.frame(1.0 / 60.0);
    };
    for (int i = 0; i < 30; ++i) frame(false);

    // The shot: the camera bullet from just below the scope, told what it was aimed at.
    const glm::vec3 muzzle = fps.transform().position() + glm::vec3(0.15f, -0.15f, 0);
    // The direction runs from the muzzle to the aim point, not along the camera's view, which
    // makes up for the muzzle's 0.15 m offsets.
    auto* bullet =
        instantiate(world, "AS_Bullet_BlurAC 1", muzzle, combat::lookAlong(aimPoint - muzzle));
    auto* camObject = world.findWithTag("myActionCam");
    if (!bullet || !camObject) {
        std::fprintf(stderr, "korvane-bench hits: the camera bullet template did not load\n");
        return 1;
    }
    camObject->getComponent<combat::myActionCam>()->enemy = target.findChild("Pelvis/Torso/Head");

    // Frozen, then in flight: the picture is taken a third of the way to the target.
    int frames = 0;
    // Without --flight the picture counts as already taken, so the loop never captures.
    bool flightTaken = flightShot.empty();
    // Runs until no object tagged myActionCam is left, which is when the view is handed back. The
    // limit of 60 * 30 = 1800 frames, 30 s of steps, ends a shot that never finishes.
    for (; frames < 60 * 30 && world.countWithTag("myActionCam") > 0 && !window->closeRequested();
         ++frames) {
        // The time scale tells the stages apart: near 0 is the freeze, near 1 is normal speed, and
        // slow-motion flight lies between.
        const bool flying = world.time().timeScale > 0.05f && world.time().timeScale < 0.9f;
        const GameObject* b = world.find(combat::kCameraBulletClone);
        // At a range of 90 the bullet must be more than 30 m from the muzzle. The lookup gives
        // null when there is no bullet, so that is tested first.
        const bool third = b && glm::distance(b->transform().position(), muzzle) > range / 3;
        const bool capture = !flightTaken && flying && third;
        frame(capture);
        if (capture) {
            if (!renderer.screenshot(flightShot)) return 1;
            flightTaken = true;
        }
    }
    // Three soldier roots were placed, so exactly two left means one kill.
    const bool killed = world.countWithTag("EnemyRoot") == 2;
    const int handBackFrames = frames;

    // Through the scope at the corpse once its blood has darkened.
    fpsCam.fieldOfView = 6;
    GameObject* corpse = world.find("SoldierCorpse(Clone)");
    // 60 * 8 = 480 frames, or 8 s of steps. The camera is aimed again before each one to follow
    // the corpse if it moves, and only the last frame is captured.
    for (int i = 0; i < 60 * 8 && !window->closeRequested(); ++i) {
        if (corpse) fps.transform().lookAt(corpse->transform().position() + glm::vec3(0, 0.3f, 0));
        frame(!corpseShot.empty() && i == 60 * 8 - 1);
    }
    if (!corpseShot.empty() && !renderer.screenshot(corpseShot)) return 1;

    std::printf(
        "korvane-hits range=%.0f killed=%d corpse=%d handed_back_after_frames=%d time_scale=%.2f "
        "step=%.3f\n",
        static_cast<double>(range), killed ? 1 : 0, corpse ? 1 : 0, handBackFrames,
        static_cast<double>(world.time().timeScale),
        static_cast<double>(world.time().fixedDeltaTime));
    renderer.detach();
    return killed && corpse ? 0 : 1;
}

bench::Command command{"hits", "hits [--range M] [--size WxH] [--flight FILE] [--corpse FILE]",
                       [](const std::vector<std::string>& args) { return run(args); }};

}  // namespace
