/*
 * Fills a world with a repeatable outdoor scene and keeps part of it moving. One function
 * registers the shared meshes, then creates the sky settings, sun, camera and ground, and after
 * them the buildings, trees and soldiers, placed from a single seeded generator. It hands each
 * soldier's joints to a walker component and gives the camera a sway component. Both components
 * work out their pose afresh from the world's frame count on each update, so no error builds up
 * from frame to frame. The returned struct holds counts and raw pointers to objects in the world,
 * usable only while those objects live.
 */
#include "art/DemoScene.h"

#include <cmath>
#include <random>

namespace art {

using namespace platform;

namespace {

constexpr float kPi = 3.14159265358979f;

// Frames 0 and 1 both give time 0, so the motion starts from its initial pose; frame 61 gives (61
// - 1) / 60 = 1 s.
double demoTime(const World& w) {
    return w.time().frameCount > 0 ? static_cast<double>(w.time().frameCount - 1) / 60.0 : 0.0;
}

// Walks its object back and forth along a line and swings the joints of its body.
class DemoWalker : public Component {
    KV_COMPONENT(DemoWalker)
  public:
    // The direction must be a level unit vector: its length scales the distance covered, and
    // quatLookAt expects a normalised direction that is not parallel to up.
    glm::vec3 start{0}, direction{0, 0, 1};
    // The length must be above zero, since twice its value is the divisor in fmod. The phase is a
    // head start in metres, not an angle.
    float length = 20, speed = 1.3f, phase = 0;
    Ref<GameObject> hipL, hipR, kneeL, kneeR, shoulderL, shoulderR, elbowL, elbowR;

    void update() override {
        const float travelled = static_cast<float>(demoTime(world())) * speed + phase;
        // One lap is the way out and back. With length 20, 50 m travelled leaves lap 10, which is
        // 10 m out; 30 m leaves lap 30, past the turn, so the walker is at 40 - 30 = 10 m, heading
        // back.
        const float lap = std::fmod(travelled, 2 * length);
        const bool back = lap > length;
        const float along = back ? 2 * length - lap : lap;
        transform().setLocalPosition(start + direction * along);
        const glm::vec3 facing = back ? -direction : direction;
        transform().setLocalRotation(glm::quatLookAt(facing, glm::vec3(0, 1, 0)));

        const float stride = 1.5f;  // metres per full gait cycle
        // The gait runs on the total distance rather than the lap, so the legs keep their rhythm
        // through a turn, and a faster walker steps faster.
        const float g = 2 * kPi * travelled / stride;
        const float s = std::sin(g);
        auto pitch = [](const Ref<GameObject>& joint, float a) {
            // A joint whose reference yields null is skipped, so a partly built body still walks.
            if (auto* j = joint.get())
                j->transform().setLocalRotation(glm::angleAxis(a, glm::vec3(1, 0, 0)));
        };
        pitch(hipL, 0.45f * s);
        pitch(hipR, -0.45f * s);
        // The knee folds while its leg swings forward, up to 0.55 rad.
        pitch(kneeL, -0.55f * std::max(0.0f, std::cos(g)));
        // The right leg is half a cycle behind the left, hence the negated cosine; one knee is
        // straight while the other folds.
        pitch(kneeR, -0.55f * std::max(0.0f, -std::cos(g)));
        // Each arm swings against the leg on its own side.
        pitch(shoulderL, -0.35f * s);
        pitch(shoulderR, 0.35f * s);
        pitch(elbowL, 0.25f);
        pitch(elbowR, 0.6f);
    }
};

// Swings the camera's yaw +-10 degrees over 20 s and its pitch +-1.5 degrees over 15 s.
class DemoCameraSway : public Component {
    KV_COMPONENT(DemoCameraSway)
  public:
    glm::quat base{1, 0, 0, 0};

    // Yaw is applied on the left, about the parent's vertical axis, and pitch on the right, about
    // the camera's own X axis, so the sway brings in no roll. Starting from base each time keeps
    // the turns from adding up. The two periods meet again after 60 s, or 3600 frames.
    void update() override {
        const double t = demoTime(world());
        const float yaw = glm::radians(10.0f) * static_cast<float>(std::sin(2 * M_PI * t / 20.0));
        const float pitch = glm::radians(1.5f) * static_cast<float>(std::sin(2 * M_PI * t / 15.0));
        transform().setLocalRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * base *
                                     glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
    }
};

const Color kStone[8] = {{0.72f, 0.69f, 0.63f, 1}, {0.64f, 0.6f, 0.54f, 1},
                         {0.78f, 0.74f, 0.66f, 1}, {0.58f, 0.56f, 0.53f, 1},
                         {0.69f, 0.63f, 0.55f, 1}, {0.8f, 0.77f, 0.71f, 1},
                         {0.6f, 0.52f, 0.46f, 1},  {0.67f, 0.66f, 0.62f, 1}};
const Color kLeaf[3] = {{0.22f, 0.4f, 0.2f, 1}, {0.3f, 0.47f, 0.22f, 1}, {0.18f, 0.34f, 0.22f, 1}};
const Color kUniform{0.6f, 0.53f, 0.38f, 1}, kTrousers{0.42f, 0.38f, 0.3f, 1},
    kSkin{0.82f, 0.64f, 0.52f, 1}, kRifle{0.12f, 0.12f, 0.12f, 1};

// Does not touch the scene's renderer count; callers add to it themselves.
MeshRenderer& drawn(GameObject& o, const char* mesh, Color c) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh.name = mesh;
    r.color = c;
    return r;
}

}  // namespace

DemoScene buildDemoScene(World& world, MeshLibrary& meshes, const DemoSceneOptions& o) {
    // A scale of zero or less builds the same scene as 1.
    const int k = std::max(o.scale, 1);
    meshes.add("demo_trunk", makeCylinder(0.35f, 0.25f, 4, 8));
    meshes.add("demo_crown_cone", makeCone(2.2f, 6, 12));
    meshes.add("demo_crown_sphere", makeSphere(2.4f, 12, 6));
    meshes.add("demo_leg", makeCapsule(0.08f, 0.46f, 8, 2));
    meshes.add("demo_arm", makeCapsule(0.06f, 0.3f, 8, 2));

    std::mt19937 rng(o.seed);
    // All random values come from this one generator, so adding, removing or moving a draw changes
    // everything placed after it.
    auto uni = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    const glm::vec3 eye(0, 20, -180);
    // A point within +-extent of the origin, more than `clear` from the camera (horizontally).
    auto spot = [&](float extent, float clear) {
        // Tries again until a point falls outside the circle, so the extent must reach beyond the
        // cleared area or the loop never ends.
        for (;;) {
            glm::vec2 p(uni(-extent, extent), uni(-extent, extent));
            if (glm::length(p - glm::vec2(eye.x, eye.z)) > clear) return glm::vec3(p.x, 0, p.y);
        }
    };

    DemoScene scene;
    world.beginBatch();

    auto& settingsObject = world.createObject("RenderSettings");
    auto& settings = settingsObject.addComponent<RenderSettings>();
    settings.skyMode = SkyMode::Color;
    settings.skyColor = {0.58f, 0.70f, 0.86f, 1};
    settings.ambientColor = {0.55f, 0.58f, 0.65f, 1};
    settings.ambientIntensity = 0.7f;
    settings.fog = true;
    settings.fogColor = {0.66f, 0.74f, 0.84f, 1};
    settings.fogStart = 60;
    settings.fogEnd = 520;

    auto& sun = world.createObject("Sun");
    // Pitched down 50 degrees and turned 30 degrees from the camera's heading (+Z), so the
    // light comes from over the viewer's shoulder and the faces in view are lit.
    const float pitchDown = glm::radians(50.0f), turn = glm::radians(30.0f);
    // Already of unit length, as quatLookAt needs: about (0.32, -0.77, 0.56).
    const glm::vec3 shine(std::sin(turn) * std::cos(pitchDown), -std::sin(pitchDown),
                          std::cos(turn) * std::cos(pitchDown));
    sun.transform().setLocalRotation(glm::quatLookAt(shine, glm::vec3(0, 1, 0)));
    auto& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    light.color = {1.0f, 0.96f, 0.88f, 1};

    auto& camObject = world.createObject("Camera");
    camObject.transform().setLocalPosition(eye);
    camObject.transform().lookAt({0, 0, 0});
    auto& cam = camObject.addComponent<Camera>();
    cam.fieldOfView = 70;
    cam.nearClip = 0.1f;
    cam.farClip = 1000;
    cam.clearFlags = CameraClear::Sky;
    // Must follow lookAt, because the sway replaces the rotation on each update and keeps only the
    // aim stored here.
    camObject.addComponent<DemoCameraSway>().base = camObject.transform().localRotation();
    scene.camera = &cam;

    auto& ground = world.createObject("Ground");
    ground.transform().setLocalScale({400, 1, 400});
    drawn(ground, "plane", {0.36f, 0.45f, 0.25f, 1});
    // The ground starts the count; at scale 1 it ends at 1 + 60 + 200 * 2 + 40 * 12 = 941.
    scene.meshRenderers = 1;

    for (int i = 0; i < 60 * k; ++i) {
        glm::vec3 size(uni(6, 24), uni(6, 40), uni(6, 24));
        glm::vec3 p = spot(185, 45);
        auto& b = world.createObject("Building");
        // Lifts a centred cube by half its height so that it stands on the ground: a 30 m building
        // has its centre at 15 m.
        b.transform().setLocalPosition({p.x, size.y / 2, p.z});
        b.transform().setLocalRotation(
            glm::angleAxis(glm::radians(uni(0, 90)), glm::vec3(0, 1, 0)));
        b.transform().setLocalScale(size);
        drawn(b, "cube", kStone[i % 8]);
        ++scene.buildings;
        ++scene.meshRenderers;
    }

    for (int i = 0; i < 200 * k; ++i) {
        float s = uni(0.8f, 1.3f);
        glm::vec3 p = spot(196, 25);
        auto& tree = world.createObject("Tree");
        tree.transform().setLocalPosition(p);
        // The scale carries over to trunk and crown, offsets included: at 1.3 the trunk's centre
        // rises from 2 m to 2.6 m.
        tree.transform().setLocalScale(glm::vec3(s));
        auto& trunk = world.createObject("Trunk", &tree);
        trunk.transform().setLocalPosition({0, 2, 0});
        drawn(trunk, "demo_trunk", {0.42f, 0.31f, 0.2f, 1});
        auto& crown = world.createObject("Crown", &tree);
        // Shape alternates by twos and leaf colour by threes, so the pairings repeat every six
        // trees.
        const bool cone = i % 2 == 0;
        crown.transform().setLocalPosition({0, cone ? 6.5f : 5.6f, 0});
        drawn(crown, cone ? "demo_crown_cone" : "demo_crown_sphere", kLeaf[i % 3]);
        ++scene.trees;
        scene.meshRenderers += 2;
    }

    for (int i = 0; i < 40 * k; ++i) {
        auto& root = world.createObject("Soldier");
        // This reference is still used after the body parts are created, so the component must not
        // move in memory meanwhile.
        auto& walker = root.addComponent<DemoWalker>();
        walker.start = spot(160, 20);
        float a = uni(0, 2 * kPi);
        walker.direction = {std::cos(a), 0, std::sin(a)};
        walker.length = uni(15, 50);
        walker.speed = uni(1.1f, 1.6f);
        // Drawn after the length because it is bounded by it; every soldier therefore starts on
        // the outward leg.
        walker.phase = uni(0, walker.length);
        root.transform().setLocalPosition(walker.start);

        auto part = [&](GameObject* parent, const char* name, glm::vec3 at) -> GameObject& {
            auto& g = world.createObject(name, parent);
            g.transform().setLocalPosition(at);
            return g;
        };
        // The size becomes the object's own scale, so nothing should be hung under a box. Joints
        // come from part and stay unscaled, which keeps their children's offsets in metres.
        auto box = [&](GameObject* parent, const char* name, glm::vec3 at, glm::vec3 size,
                       Color c) {
            auto& g = part(parent, name, at);
            g.transform().setLocalScale(size);
            drawn(g, "cube", c);
        };
        box(&root, "Pelvis", {0, 0.95f, 0}, {0.34f, 0.2f, 0.2f}, kTrousers);
        box(&root, "Torso", {0, 1.32f, 0}, {0.4f, 0.55f, 0.24f}, kUniform);
        box(&root, "Head", {0, 1.74f, 0}, {0.22f, 0.25f, 0.24f}, kSkin);
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -1.0f : 1.0f;
            // Turning the hip carries the whole leg. From 0.92 m, two segments of 0.46 m bring the
            // foot exactly to the ground.
            auto& hip = part(&root, side ? "HipR" : "HipL", {0.1f * x, 0.92f, 0});
            drawn(part(&hip, "UpperLeg", {0, -0.23f, 0}), "demo_leg", kTrousers);
            auto& knee = part(&hip, "Knee", {0, -0.46f, 0});
            drawn(part(&knee, "LowerLeg", {0, -0.23f, 0}), "demo_leg", kTrousers);
            auto& shoulder = part(&root, side ? "ShoulderR" : "ShoulderL", {0.26f * x, 1.54f, 0});
            drawn(part(&shoulder, "UpperArm", {0, -0.15f, 0}), "demo_arm", kUniform);
            auto& elbow = part(&shoulder, "Elbow", {0, -0.3f, 0});
            drawn(part(&elbow, "LowerArm", {0, -0.15f, 0}), "demo_arm", kUniform);
            if (side == 1)
                box(&elbow, "Rifle", {-0.05f, -0.27f, -0.25f}, {0.06f, 0.1f, 0.95f}, kRifle);
            (side ? walker.hipR : walker.hipL) = Ref<GameObject>(&hip);
            (side ? walker.kneeR : walker.kneeL) = Ref<GameObject>(&knee);
            (side ? walker.shoulderR : walker.shoulderL) = Ref<GameObject>(&shoulder);
            (side ? walker.elbowR : walker.elbowL) = Ref<GameObject>(&elbow);
        }
        // Three body boxes, four limb segments on each side and one rifle make 3 + 8 + 1 = 12;
        // adding a drawn part means changing this number.
        scene.meshRenderers += 12;
        scene.soldiers.push_back(&root);
    }

    world.endBatch();
    return scene;
}

}  // namespace art
