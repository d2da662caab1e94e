/*
 * Runs the renderer without a GPU and checks the frame description it builds: passes, batches,
 * instance rows, lighting, counters and logged errors. The fixture ties a world, a screen, the
 * mesh and texture libraries and one camera together. A test places objects, changes their
 * components, then steps the world once and reads the frame that step produced, so a change shows
 * up only after another step. Errors gather in one log sink for the whole test, which lets a test
 * prove that a message came once and not every frame. The last two tests build their own worlds,
 * for attaching and detaching and for the camera's pixel and ray mathematics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

// A world with the null-backend renderer and a camera at the origin looking down -Z.
class NullRenderer : public ::testing::Test {
  protected:
    // The sink goes in first so that errors logged during setup are caught too. The screen is
    // registered before the first frame, since viewport fractions are turned into pixels of its
    // 640 x 360.
    NullRenderer() {
        log.addSink(sink);
        world.setService(&screen);
        renderer.attach(world);
        auto& o = world.createObject("Camera");
        cam = &o.addComponent<Camera>();
        cam->fieldOfView = 60;
        cam->farClip = 200;
    }

    // The mesh name doubles as the object name, so many objects here share one name and tests hold
    // on to the returned reference instead of searching. The mesh is named after the component was
    // added, so the renderer has to pick the name up later, when it draws. With a parent, the
    // position is relative to it.
    MeshRenderer& thing(const char* mesh, glm::vec3 at, Color c = {1, 1, 1, 1},
                        GameObject* parent = nullptr) {
        auto& o = world.createObject(mesh, parent);
        o.transform().setLocalPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh.name = mesh;
        r.color = c;
        return r;
    }
    // Steps the world by a sixtieth of a second, during which the renderer draws. The result
    // belongs to the renderer, and tests that go on after a change call this again for the new
    // state.
    const RenderFrame& frame() {
        world.frame(1.0 / 60);
        return renderer.lastFrame();
    }

    // Members are destroyed in reverse order: the renderer goes first, while the libraries, world,
    // screen and log it may still reach are alive. Keep it declared after them.
    Log log;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    Screen screen{640, 360};
    World world{log};
    MeshLibrary meshes;
    TextureLibrary textures;
    Renderer renderer{meshes, textures, nullptr};
    // The world owns the camera. The pointer dangles once a test has destroyed it and the frame
    // has ended.
    Camera* cam = nullptr;
};

TEST_F(NullRenderer, OneBatchPerMeshAndTextureWithColoursPerInstance) {
    // The batch key is mesh and texture, so the red and blue cubes share one batch although their
    // colours differ. The three cubes with a texture need their own: 10 + 10 + 5 + 3 = 28 drawn in
    // three batches.
    for (int i = 0; i < 10; ++i) thing("cube", {float(i) - 5, 0, -20}, {1, 0, 0, 1});
    for (int i = 0; i < 10; ++i) thing("cube", {float(i) - 5, 2, -20}, {0, 0, 1, 1});
    for (int i = 0; i < 5; ++i) thing("sphere", {float(i), -2, -20});
    textures.add("panel", Bitmap(2, 2));
    for (int i = 0; i < 3; ++i) thing("cube", {float(i), 4, -25}).texture.name = "panel";

    const RenderFrame& f = frame();
    ASSERT_EQ(f.passes.size(), 1u);
    EXPECT_EQ(f.stats.renderers, 28);
    EXPECT_EQ(f.stats.drawn, 28);
    EXPECT_EQ(f.stats.batches, 3);
    // A texture id of -1 stands for no texture. Looking up a missing key in the map yields a null
    // pointer, which the assertion below catches before it is dereferenced.
    std::map<std::pair<int, int>, const DrawBatch*> byKey;
    for (auto& b : f.batches) byKey[{b.mesh, b.texture}] = &b;
    const DrawBatch* cubes = byKey[{meshes.idOf("cube"), -1}];
    const DrawBatch* spheres = byKey[{meshes.idOf("sphere"), -1}];
    const DrawBatch* panels = byKey[{meshes.idOf("cube"), textures.idOf("panel")}];
    ASSERT_TRUE(cubes && spheres && panels);
    EXPECT_EQ(cubes->count, 20u);
    EXPECT_EQ(spheres->count, 5u);
    EXPECT_EQ(panels->count, 3u);
    int red = 0, blue = 0;
    // Counts colours instead of comparing positions, because the order of instances inside a batch
    // is not part of the contract tested here.
    for (auto i = cubes->first; i < cubes->first + cubes->count; ++i) {
        red += f.instances[i].color == glm::vec4(1, 0, 0, 1);
        blue += f.instances[i].color == glm::vec4(0, 0, 1, 1);
    }
    EXPECT_EQ(red, 10);
    EXPECT_EQ(blue, 10);
    // Batches tile the instance array without gaps or overlaps.
    std::vector<const DrawBatch*> sorted;
    for (auto& b : f.batches) sorted.push_back(&b);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::uint32_t next = 0;
    for (auto* b : sorted) {
        EXPECT_EQ(b->first, next);
        next += b->count;
    }
    // The counts 20, 5 and 3, in whatever order the batches come, must add up to the 28 instances.
    EXPECT_EQ(next, f.instances.size());
}

TEST_F(NullRenderer, InstanceRowsAreTheWorldMatrix) {
    auto& parent = world.createObject("Parent");
    parent.transform().setLocalPosition({1, 2, -10});
    parent.transform().setLocalScale({2, 2, 2});
    thing("cube", {0.5f, 0, 0}, {1, 1, 1, 1}, &parent);
    const RenderFrame& f = frame();
    ASSERT_EQ(f.instances.size(), 1u);
    // The three rows carry the translation in w and the rotation and scale in x, y and z. Here y
    // is 2 + 2 * 0 = 2, and row0.x is the parent's scale passed down to the child.
    const InstanceData& d = f.instances[0];
    EXPECT_FLOAT_EQ(d.row0.w, 2.0f);  // 1 + 2 * 0.5
    EXPECT_FLOAT_EQ(d.row1.w, 2.0f);
    EXPECT_FLOAT_EQ(d.row2.w, -10.0f);
    EXPECT_FLOAT_EQ(d.row0.x, 2.0f);
}

TEST_F(NullRenderer, TransparentBatchesComeAfterOpaqueOnes) {
    // The see-through cube is created first, so drawing in creation order would fail. The alpha of
    // 0.5 alone makes its batch transparent.
    thing("cube", {0, 0, -10}, {1, 1, 1, 0.5f});
    thing("sphere", {1, 0, -10});
    const RenderFrame& f = frame();
    ASSERT_EQ(f.batches.size(), 2u);
    EXPECT_FALSE(f.batches[0].transparent);
    EXPECT_TRUE(f.batches[1].transparent);
    EXPECT_EQ(f.batches[1].mesh, meshes.idOf("cube"));
}

TEST_F(NullRenderer, CullsWhatTheCameraCannotSee) {
    struct Case {
        glm::vec3 at;
        float scale;
        bool seen;
        const char* what;
    };
    // The far plane is at 200, so -300 lies behind it while the pebble at -150 is within range and
    // must be dropped for its size. At that distance a whole unit covers only a few pixels, and a
    // scale of 0.01 leaves far less than one. The cube at x 14 tests that bounds are used and not
    // just the centre.
    const Case cases[] = {
        {{0, 0, -10}, 1, true, "straight ahead"},
        {{0, 0, 10}, 1, false, "behind"},
        {{0, 0, -300}, 1, false, "beyond the far plane"},
        {{40, 0, -10}, 1, false, "far to the right"},
        {{0, -40, -10}, 1, false, "far below"},
        {{14, 0, -10}, 12, true, "centre outside but big enough to reach in"},
        {{0, 0, 0.4f}, 1, true, "around the camera"},
        {{0, 0, -150}, 0.01f, false, "a pebble far off, smaller than a pixel"},
    };
    // Each case has the world to itself, so drawn and culled can be compared with plain 0 and 1.
    // That is why the object is destroyed and an extra frame run before the next case.
    for (const Case& c : cases) {
        auto& r = thing("cube", c.at);
        r.transform().setLocalScale(glm::vec3(c.scale));
        const RenderFrame& f = frame();
        EXPECT_EQ(f.stats.drawn, c.seen ? 1 : 0) << c.what;
        EXPECT_EQ(f.stats.culled, c.seen ? 0 : 1) << c.what;
        world.destroy(r.gameObject());
        world.frame(1.0 / 60);  // the destroy takes effect at the end of this frame
    }
    // The same pebble as in the last case is now drawn, which shows that the pixel limit was what
    // had removed it.
    renderer.setMinimumPixelRadius(0);  // everything in view, however small
    thing("cube", {0, 0, -150}).transform().setLocalScale(glm::vec3(0.01f));
    EXPECT_EQ(frame().stats.drawn, 1);
}

TEST_F(NullRenderer, OnlyActiveEnabledVisibleKnownThingsInTheMaskAreDrawn) {
    thing("cube", {0, 0, -10});  // drawn
    thing("cube", {0, 1, -10}).visible = false;
    thing("cube", {0, 2, -10}).setEnabled(false);
    thing("cube", {0, 3, -10}).gameObject().setActive(false);
    auto& parent = world.createObject("Off");
    thing("cube", {0, 4, -10}, {1, 1, 1, 1}, &parent);
    // Switched off after the child was made: the child's own flag stays on, yet it must vanish
    // with its parent.
    parent.setActive(false);
    thing("no_such_mesh", {0, 5, -10});
    thing("cube", {1, 0, -10}).gameObject().setLayer(5);
    // Clears bit 5 and keeps the other layers, so the cube just put on layer 5 is masked out.
    cam->cullingMask = ~(1 << 5);

    EXPECT_EQ(frame().stats.drawn, 1);
    // The repeated frame gives the missing mesh a second chance to be reported, which the error
    // count below rules out.
    EXPECT_EQ(frame().stats.drawn, 1);
    auto errors = sink->errors();
    ASSERT_EQ(errors.size(), 1u);  // once, not every frame
    EXPECT_NE(errors[0].find("no mesh named 'no_such_mesh'"), std::string::npos);

    // Back on: the hidden ones come back without anything else to do.
    parent.setActive(true);
    // -1 has every bit set, so layer 5 is seen again.
    cam->cullingMask = -1;
    // The first cube, the child of the reactivated parent and the cube on layer 5. The invisible,
    // disabled, inactive and unknown ones stay out.
    EXPECT_EQ(frame().stats.drawn, 3);
}

TEST_F(NullRenderer, DestroyedRenderersLeaveTheFrameSafely) {
    auto& a = thing("cube", {0, 0, -10});
    thing("cube", {1, 0, -10});
    EXPECT_EQ(frame().stats.drawn, 2);
    world.destroy(a.gameObject());
    frame();  // drawn a last time; gone at the end of the frame
    EXPECT_EQ(frame().stats.drawn, 1);
    // Like the cube, the camera still serves the frame in which it is destroyed, so the pass count
    // is read one frame later.
    world.destroy(*cam);
    frame();
    EXPECT_EQ(frame().passes.size(), 0u);
    EXPECT_TRUE(sink->errors().empty());
}

// A contact shadow is one see-through quad on the ground under its object, turned with it,
// drawn with the others in one batch; it follows a part sideways, fades as that part
// rises, and a lift-off leaves it on the ground it started on.
TEST_F(NullRenderer, BlobShadowsLieUnderTheirObjectsAndFadeWithHeight) {
    // Yaw comes in degrees and is converted, as glm builds a quaternion from radians. The unequal
    // size of 1 by 2 makes a quarter turn visible, and the settings are made after the component
    // was added.
    auto shadowed = [&](glm::vec3 at, float yaw) -> BlobShadow& {
        auto& o = world.createObject("Figure");
        o.transform().setPosition(at);
        o.transform().setRotation(glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
        auto& s = o.addComponent<BlobShadow>();
        s.size = {1, 2};
        s.opacity = 0.5f;
        return s;
    };
    BlobShadow& still = shadowed({0, 1, -20}, 90);
    BlobShadow& jumper = shadowed({4, 0, -20}, 0);
    auto& body = world.createObject("Body", &jumper.gameObject());
    body.transform().setLocalPosition({0, 0.5f, 0});
    jumper.follow = &body;
    // The part to follow was set after the component was added, so the hook is run again by hand.
    // The body is at height 0.5 now, and its later rise is measured from there.
    jumper.onEnable();  // takes the body's rest height
    BlobShadow& heli = shadowed({-4, 0, -20}, 0);
    heli.liftOff = true;
    heli.fadeHeight = 10;

    // Held as a pointer because the lookup below captures it by reference: assigning a new frame
    // to it makes the same lookup search that frame.
    const RenderFrame* f = &frame();
    ASSERT_EQ(f->batches.size(), 1u);
    EXPECT_TRUE(f->batches[0].transparent);
    ASSERT_EQ(f->batches[0].count, 3u);
    ASSERT_NE(textures.find("blob_shadow"), nullptr) << "painted on first use";
    // Finds a shadow by its world x, held in row0.w. The objects stand 4 apart, so a tolerance of
    // 0.3 cannot pick the wrong one. Null means none is drawn there, hence the assertion before
    // each first use.
    auto at = [&](float x) -> const InstanceData* {
        for (const auto& i : f->instances)
            if (std::abs(i.row0.w - x) < 0.3f) return &i;
        return nullptr;
    };
    // Turned a quarter: its 2 m length now runs along world x, and it lies just above y 1.
    const InstanceData* s = at(0);
    ASSERT_NE(s, nullptr);
    // The z column is the quad's length axis in world space. Its length is the size of 2, and all
    // of it lies in row0, that is along world x.
    EXPECT_NEAR(std::hypot(s->row0.z, s->row2.z), 2.0f, 1e-4f);
    EXPECT_NEAR(std::abs(s->row0.z), 2.0f, 1e-4f);
    EXPECT_NEAR(s->row1.w, 1 + still.lift, 1e-4f);
    EXPECT_FLOAT_EQ(s->color.a, 0.5f);

    body.transform().setLocalPosition({0.25f, 1.25f, 0});  // sideways and up half its fade
    heli.transform().setPosition({-4, 5, -20});
    f = &frame();
    ASSERT_NE(at(4.25f), nullptr);
    // The body went from 0.5 to 1.25, a rise of 0.75. Over a fade height of 1.5 that halves the
    // opacity of 0.5 to 0.25.
    EXPECT_NEAR(at(4.25f)->color.a, 0.5f * (1 - 0.75f / 1.5f), 1e-4f);
    ASSERT_NE(at(-4), nullptr);
    EXPECT_NEAR(at(-4)->row1.w, heli.lift, 1e-4f) << "still on the ground it left";
    // Five up out of a fade height of 10 leaves half of 0.5.
    EXPECT_NEAR(at(-4)->color.a, 0.25f, 1e-4f);

    body.transform().setLocalPosition({0, 3, 0});  // well above: nothing drawn
    world.destroy(still.gameObject());
    frame();  // drawn a last time; gone at the end of the frame
    f = &frame();
    // The body's rise of 2.5 is past its fade height and the first object is gone, which leaves
    // the helicopter's shadow alone.
    EXPECT_EQ(f->instances.size(), 1u);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(NullRenderer, CamerasDrawByDepthAndSkipDisabledOrEmptyViewports) {
    thing("cube", {0, 0, -10});
    // Lower depth draws first, so the second camera at -1 comes before this one although it was
    // created later.
    cam->depth = 5;
    auto& second = world.createObject("Second").addComponent<Camera>();
    second.depth = -1;
    second.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    second.clearFlags = CameraClear::DepthOnly;
    auto& off = world.createObject("Off").addComponent<Camera>();
    off.setEnabled(false);
    auto& empty = world.createObject("Empty").addComponent<Camera>();
    // Zero width: the camera is enabled, but there is nothing to draw into, so it gets no pass.
    empty.viewport = {0, 0, 0, 1};

    const RenderFrame& f = frame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].clear, CameraClear::DepthOnly);
    // Fractions of the 640 x 360 screen: half of each is 320 and 180, both for the corner and for
    // the size.
    EXPECT_EQ(f.passes[0].viewport, glm::ivec4(320, 180, 320, 180));
    EXPECT_EQ(f.passes[1].viewport, glm::ivec4(0, 0, 640, 360));
    EXPECT_EQ(f.stats.drawn, 2);  // each pass draws its own copy
    EXPECT_EQ(f.stats.batches, 2);
}

TEST_F(NullRenderer, LightingComesFromTheSceneSettingsAndLights) {
    auto& sun = world.createObject("Sun");
    sun.transform().lookAt({0, -1, 0});  // shining straight down
    // The type is left at its default, which acts as the sun. The frame stores the direction
    // towards it, so shining down gives y = +1.
    sun.addComponent<Light>().color = {1, 0.5f, 0.25f, 1};
    auto& fill = world.createObject("Fill").addComponent<Light>();
    fill.type = LightType::Ambient;
    fill.color = {0.1f, 0.1f, 0.1f, 1};
    auto& s = world.createObject("Settings").addComponent<RenderSettings>();
    s.ambientColor = {0.2f, 0.4f, 0.6f, 1};
    // The intensity scales the settings' colour only. Ambient lights are added afterwards in full,
    // so blue is 0.6 * 0.5 + 0.1 = 0.4.
    s.ambientIntensity = 0.5f;
    s.fog = true;
    s.fogStart = 10;
    s.fogEnd = 20;

    const FrameLighting& L = frame().lighting;
    EXPECT_NEAR(L.toSun.y, 1.0f, 1e-5f);
    EXPECT_NEAR(L.sunColor.g, 0.5f, 1e-6f);
    EXPECT_NEAR(L.ambient.r, 0.2f, 1e-6f);  // 0.2 * 0.5 + 0.1
    EXPECT_NEAR(L.ambient.b, 0.4f, 1e-6f);
    EXPECT_TRUE(L.fog);
    // The end now lies before the start at 10, so fog is switched off for the frame although the
    // setting still asks for it.
    s.fogEnd = 5;  // an empty fog range is no fog
    EXPECT_FALSE(frame().lighting.fog);
}

TEST_F(NullRenderer, AGroundAmbientIsUsedOnlyWhenTheSettingsGiveOne) {
    auto& s = world.createObject("Settings").addComponent<RenderSettings>();
    s.ambientColor = {0.6f, 0.6f, 0.8f, 1};
    s.ambientIntensity = 0.5f;
    auto& fill = world.createObject("Fill").addComponent<Light>();
    fill.type = LightType::Ambient;
    fill.color = {0.1f, 0.1f, 0.1f, 1};
    // Alpha 0 (the default): the same ambient from every side, as before there was one.
    EXPECT_EQ(frame().lighting.groundAmbient, frame().lighting.ambient);
    // Alpha 1 switches the separate ground colour on. It takes the same intensity and the same
    // fill light as the upper one, so its blue of 0 still ends at 0.1.
    s.groundAmbientColor = {0.4f, 0.2f, 0.0f, 1};
    const FrameLighting& L = frame().lighting;
    EXPECT_NEAR(L.ambient.b, 0.5f, 1e-6f);        // 0.8 * 0.5 + 0.1
    EXPECT_NEAR(L.groundAmbient.r, 0.3f, 1e-6f);  // 0.4 * 0.5 + 0.1
    EXPECT_NEAR(L.groundAmbient.b, 0.1f, 1e-6f);
}

// A mesh may carry its own texture: drawn with it where the renderer names none, layered
// (its grains blended by vertex weights) only then and only when opaque.
TEST_F(NullRenderer, AMeshsOwnTextureAndLayeringReachTheBatch) {
    textures.add("grains", Bitmap(4, 4));
    textures.add("panel", Bitmap(2, 2));
    Mesh ground = makePlane({10, 10});
    ground.texture = "grains";
    ground.layered = true;
    meshes.add("ground", ground);
    Mesh missing = makeBox();
    missing.texture = "no_such_texture";
    meshes.add("odd_box", missing);
    thing("ground", {0, 0, -20});
    thing("ground", {0, 3, -20}).texture.name = "panel";
    thing("ground", {0, 6, -20}, {1, 1, 1, 0.5f});
    thing("odd_box", {3, 0, -20});
    thing("cube", {-3, 0, -20});

    const RenderFrame& f = frame();
    // Ground with its own texture, ground with the panel, see-through ground, the odd box and the
    // cube. The first and third share mesh and texture, so transparency must split batches as
    // well.
    ASSERT_EQ(f.batches.size(), 5u);
    int layered = 0;
    for (const auto& b : f.batches) {
        const bool own = b.mesh == meshes.idOf("ground") && b.texture == textures.idOf("grains");
        EXPECT_EQ(b.layered, own && !b.transparent);
        if (b.mesh == meshes.idOf("ground") && b.transparent) {
            EXPECT_EQ(b.texture, textures.idOf("grains"));  // textured, not layered
        }
        // An unknown texture costs the mesh its picture and one logged error, but the box is still
        // drawn.
        if (b.mesh == meshes.idOf("odd_box")) {
            EXPECT_EQ(b.texture, -1);
        }
        layered += b.layered;
    }
    EXPECT_EQ(layered, 1);
    const auto errors = sink->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no texture named 'no_such_texture'"), std::string::npos);
}

TEST(RendererAttach, FindsComponentsEnabledBeforeItAndLetsGoOnDetach) {
    Log log;
    World world(log);
    MeshLibrary meshes;
    TextureLibrary textures;
    // Camera and cube exist before the renderer does, so attach() has to collect the components
    // already in the world and not just wait for new ones.
    world.createObject("Camera").addComponent<Camera>();
    auto& cube = world.createObject("Cube");
    cube.transform().setLocalPosition({0, 0, -5});
    cube.addComponent<MeshRenderer>().mesh.name = "cube";
    {
        // The inner block ends the renderer's life while the world goes on. It must withdraw its
        // services on the way out, or the world would keep pointers to a dead object.
        Renderer renderer(meshes, textures, nullptr);
        renderer.attach(world);
        world.frame(1.0 / 60);
        EXPECT_EQ(renderer.stats().drawn, 1);
        EXPECT_EQ(renderer.screenshot("/tmp/never.png"), false);  // no picture without a GPU
    }
    EXPECT_EQ(world.service<Renderer>(), nullptr);
    EXPECT_EQ(world.service<RenderRegistry>(), nullptr);
    world.frame(1.0 / 60);  // the renderer is gone; the world goes on
    // The cube's component now leaves a world that has no render registry, and must cope without
    // one.
    world.destroy(cube);
    world.frame(1.0 / 60);
}

TEST(CameraMath, RaysAndScreenPointsAgree) {
    Log log;
    World world(log);
    Screen screen{800, 600};
    world.setService(&screen);
    auto& o = world.createObject("Camera");
    o.transform().setLocalPosition({1, 2, 3});
    o.transform().lookAt({1, 2, -10});
    auto& cam = o.addComponent<Camera>();

    // The middle pixel of 800 x 600 looks straight along the camera's own direction.
    Ray centre = cam.screenPointToRay({400, 300});
    EXPECT_NEAR(centre.direction.z, -1.0f, 1e-4f);
    glm::vec3 p = cam.worldToScreenPoint({1, 2, -7});
    EXPECT_NEAR(p.x, 400, 1e-2f);
    EXPECT_NEAR(p.y, 300, 1e-2f);
    // The third value is the distance in front of the camera: from z 3 to z -7 is 10.
    EXPECT_NEAR(p.z, 10, 1e-3f);
    // Above the centre in the world is above it on screen (smaller y, top-left origin).
    EXPECT_LT(cam.worldToScreenPoint({1, 3, -7}).y, 300);
    // Round trip through an off-centre pixel, also with a viewport.
    cam.viewport = {0.25f, 0, 0.5f, 1};
    // The viewport now spans x from 200 to 600 at full height, so both pixels lie inside it. Each
    // ray is followed for 25 units and must project back to its pixel; the distance chosen should
    // make no difference.
    for (glm::vec2 px : {glm::vec2(250, 100), glm::vec2(500, 550)}) {
        Ray r = cam.screenPointToRay(px);
        glm::vec3 back = cam.worldToScreenPoint(r.origin + r.direction * 25.0f);
        EXPECT_NEAR(back.x, px.x, 1e-2f);
        EXPECT_NEAR(back.y, px.y, 1e-2f);
    }
    cam.orthographic = true;
    // Orthographic rays are parallel, so even a pixel near the viewport's corner looks straight
    // ahead.
    EXPECT_NEAR(cam.screenPointToRay({210, 20}).direction.z, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace platform
