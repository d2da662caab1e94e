// The game's generated art: every mesh well formed, the textures drawn, the clips fitting the
// soldier's figure, and the shipped clip files loading on top of them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "art/Art.h"
#include "art/DogJoints.h"
#include "art/HumanoidClips.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/TextureLibrary.h"

using namespace platform;

namespace {

TEST(Mesh, ArtSetIsWellFormed) {
    MeshLibrary lib;
    art::addArtMeshes(lib);
    art::addFigureMeshes(lib);
    const auto names = lib.names();
    for (const char* wanted :
         {"terrain", "building", "wall", "crate", "tree_trunk", "tree_pine", "watchtower", "barrel",
          "rifle", "vehicle", "helicopter", "helicopter_rotor", "tank", "tank_turret", "dog",
          "soldier_torso", "soldier_upper_leg"})
        EXPECT_NE(lib.find(wanted), nullptr) << wanted;
    for (const auto& n : names) {
        const Mesh& m = *lib.find(n);
        ASSERT_GT(m.triangleCount(), 0u) << n;
        ASSERT_EQ(m.indices.size() % 3, 0u) << n;
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size()) << n;
        for (auto& v : m.vertices) {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                        std::isfinite(v.position.z))
                << n;
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << n;
        }
        EXPECT_GT(m.boundsRadius, 0.01f) << n;
        EXPECT_LT(m.boundsRadius, 400.0f) << n;
    }
    // Art stands on its origin; limbs hang from theirs (the joint), so clips turn them there.
    EXPECT_NEAR(lib.find("building")->boundsMin.y, 0.0f, 1e-4f);
    EXPECT_NEAR(lib.find("crate")->boundsMin.y, 0.0f, 0.05f);
    EXPECT_LE(lib.find("soldier_upper_leg")->boundsMax.y, 1e-4f);
    EXPECT_LT(lib.find("soldier_lower_leg")->boundsMin.y, -0.4f);
}

// Each set of art adds its own names: a name added twice would silently replace the other
// set's mesh. The vehicles' moving parts turn about their own origin.
TEST(Mesh, ArtSetsNeverShareANameAndVehiclePartsTurnAboutTheirOrigin) {
    std::map<std::string, int> seen;
    for (void (*add)(MeshLibrary&) :
         {&art::addArtMeshes, &art::addFigureMeshes, &art::addMissionMapMeshes,
          &art::addFlightMeshes, &art::addVehicleMeshes, &art::addAssaultMeshes}) {
        MeshLibrary one(false);
        add(one);
        for (const auto& n : one.names()) EXPECT_EQ(++seen[n], 1) << n << " is in two sets";
    }
    MeshLibrary lib(false);
    art::addVehicleMeshes(lib);
    for (const char* part : {"truck_wheel", "jeep_wheel", "armour_turret", "gunship_rotor",
                             "gunship_tail_rotor", "transport_rotor", "transport_tail_rotor"}) {
        const Mesh* m = lib.find(part);
        ASSERT_NE(m, nullptr) << part;
        EXPECT_LT(glm::length(glm::vec2(m->boundsCenter.x, m->boundsCenter.z)), 0.5f) << part;
    }
}

// A whole soldier, in every role's variant, is a low-poly figure of 800 to 1 500 triangles:
// enough for a face, a helmet and a vest up close, few enough for a squad on llvmpipe.
TEST(Mesh, EveryRoleMakesAFigureOfTheRightWeight) {
    MeshLibrary lib(false);
    art::addFigureMeshes(lib);
    struct Role {
        const char *name, *pelvis, *torso, *head, *upperArm, *lowerArm, *upperLeg;
        bool rifle;
    };
    const Role roles[] = {
        {"rifleman", "soldier_pelvis", "soldier_torso", "soldier_head", "soldier_upper_arm",
         "soldier_lower_arm", "soldier_upper_leg", true},
        {"officer", "soldier_pelvis_plain", "soldier_torso_officer", "soldier_head_officer",
         "soldier_upper_arm_plain", "soldier_lower_arm", "soldier_upper_leg_plain", true},
        {"cadet", "soldier_pelvis_plain", "soldier_torso_fatigues", "soldier_head_fieldcap",
         "soldier_upper_arm_plain", "soldier_lower_arm", "soldier_upper_leg_plain", true},
        {"villager", "soldier_pelvis_plain", "prisoner_torso", "civilian_head",
         "soldier_upper_arm_plain", "bare_lower_arm", "soldier_upper_leg_plain", false},
        {"prisoner", "soldier_pelvis_plain", "prisoner_torso", "prisoner_head",
         "soldier_upper_arm_plain", "bare_lower_arm", "soldier_upper_leg_plain", false}};
    for (const Role& r : roles) {
        size_t tris = 0;
        auto add = [&](const char* mesh, int times) {
            const Mesh* m = lib.find(mesh);
            ASSERT_NE(m, nullptr) << mesh;
            tris += m->triangleCount() * static_cast<size_t>(times);
        };
        add(r.pelvis, 1);
        add(r.torso, 1);
        add(r.head, 1);
        add(r.upperArm, 2);
        add(r.lowerArm, 2);
        add(r.upperLeg, 2);
        add("soldier_lower_leg", 2);
        if (r.rifle) add("soldier_rifle", 1);
        EXPECT_GE(tris, 800u) << r.name;
        EXPECT_LE(tris, 1500u) << r.name;
    }
    // The boot's sole meets the ground when the figure stands at rest (knee 0.45 m up).
    EXPECT_NEAR(lib.find("soldier_lower_leg")->boundsMin.y, -0.455f, 0.01f);
}

TEST(TextureLibrary, GeneratesTheUiAndStoreArt) {
    TextureLibrary lib;
    art::addArtTextures(lib);
    std::vector<std::string> wanted = {"scope_reticle", "ui_panel", "ui_button", "icon_health_kit",
                                       "icon_bullets"};
    for (int t = 0; t < 5; ++t) {
        wanted.push_back("icon_rifle_" + std::to_string(t));
        wanted.push_back("icon_armour_" + std::to_string(t));
    }
    for (auto& n : wanted) {
        const Bitmap* img = lib.find(n);
        ASSERT_NE(img, nullptr) << n;
        EXPECT_GT(img->width, 16) << n;
        EXPECT_EQ(img->rgba.size(), static_cast<size_t>(img->width * img->height * 4)) << n;
    }
    // The reticle: opaque black outside the lens, clear glass between the cross hairs.
    const Bitmap& r = *lib.find("scope_reticle");
    EXPECT_EQ(r.at(1, 1)[3], 255);
    EXPECT_LT(r.at(1, 1)[0], 16);
    EXPECT_EQ(r.at(r.width / 2 + r.width / 8, r.height / 2 - r.height / 8)[3], 0);
    EXPECT_GT(r.at(r.width / 2, r.height / 2 + r.height / 8)[3], 200);  // on the vertical hair
    // Tiers look different.
    EXPECT_NE(lib.find("icon_rifle_0")->rgba, lib.find("icon_rifle_4")->rgba);
}

// Every generated clip animates only joints of a documented figure (the humanoid's or the
// dog's, or the object itself), has a positive length and samples to finite, unit rotations.
TEST(Clip, GeneratedClipsFitTheFigure) {
    ClipLibrary lib;
    art::addArtClips(lib);
    for (const char* name :
         {"idle", "walk", "run", "aim", "fire", "hit", "die", "dieForward", "dieSitting",
          "dieKnees", "sit", "talk", "work", "crouch", "crouchFire", "spin", "bob", "pulse"})
        EXPECT_TRUE(lib.contains(name)) << name;
    for (const std::string& name : lib.names()) {
        ClipPtr c = lib.find(name);
        ASSERT_TRUE(c);
        EXPECT_GT(c->length, 0) << name;
        for (const TransformTrack& t : c->tracks) {
            bool known = t.path.empty();
            for (const char* j : art::joint::all) known = known || t.path == j;
            for (const char* j : art::dogjoint::all) known = known || t.path == j;
            EXPECT_TRUE(known) << name << ": " << t.path;
            for (float s = 0; s <= c->length; s += c->length / 7) {
                glm::quat q = sampleKeys(t.rotation, s, t.interpolation);
                EXPECT_NEAR(glm::length(q), 1.0f, 1e-4f) << name << " " << t.path;
                glm::vec3 p = sampleKeys(t.position, s, t.interpolation);
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            }
        }
    }
    EXPECT_EQ(lib.find("hit")->wrapMode, WrapMode::Once);
    EXPECT_EQ(lib.find("walk")->wrapMode, WrapMode::Loop);
}

// The clip files that ship with the game load cleanly on top of the generated clips.
TEST(ClipLibrary, ShippedClipFilesLoad) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(__FILE__).parent_path() / "../../assets/clips";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    ClipLibrary lib;
    art::addArtClips(lib);
    std::vector<std::string> errors;
    int n = lib.loadDirectory(dir.string(), errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    EXPECT_GT(n, 0);
    for (const char* name : {"HitFromFront", "StandingFireLoop", "SittingFireLoop",
                             "mp40LookingAroundSquat", "StoreGunSelectionAnimation", "DoorOpening"})
        EXPECT_TRUE(lib.contains(name)) << name;
}

}  // namespace

namespace {

// The world's dressing changes how things look, never where their triangles are: physics
// and the scenes may rely on them.
TEST(WorldDress, ChangesColoursWeightsAndTexturesButNoTriangle) {
    MeshLibrary plain, dressed;
    for (MeshLibrary* lib : {&plain, &dressed}) {
        art::addArtMeshes(*lib);
        art::addLevel2Meshes(*lib);
        art::addLevel3Meshes(*lib);
        art::addLevel4Meshes(*lib);
        art::addLevel5Meshes(*lib);
        art::addLevel7Meshes(*lib);
        art::addLevel8Meshes(*lib);
        art::addLevel9Meshes(*lib);
    }
    art::dressWorld(dressed);
    TextureLibrary textures;
    art::addSurfaceTextures(textures);
    ASSERT_EQ(plain.names(), dressed.names());
    int layered = 0;
    for (const auto& n : plain.names()) {
        const Mesh &a = *plain.find(n), &b = *dressed.find(n);
        ASSERT_EQ(a.indices, b.indices) << n;
        ASSERT_EQ(a.vertices.size(), b.vertices.size()) << n;
        for (size_t i = 0; i < a.vertices.size(); ++i) {
            ASSERT_EQ(a.vertices[i].position, b.vertices[i].position) << n;
            ASSERT_EQ(a.vertices[i].normal, b.vertices[i].normal) << n;
        }
        if (!b.layered) continue;
        ++layered;
        const Bitmap* grains = textures.find(b.texture);
        ASSERT_NE(grains, nullptr) << n << ": " << b.texture;
        EXPECT_EQ(grains->width, 128) << b.texture;
        EXPECT_GT(b.layerTile, 0) << n;
        // Every vertex shows some surface, at most all of it.
        for (const auto& v : b.vertices) {
            int sum = 0;
            for (int s = 0; s < 32; s += 8) sum += static_cast<int>(v.weights >> s & 0xffu);
            ASSERT_GT(sum, 0) << n;
            ASSERT_LE(sum, 255 + 4) << n;  // rounding of each of the four
        }
    }
    for (const char* land : {"terrain", "level2_valley", "level3_land", "level4_terrain",
                             "level5_desert", "level7_terrain", "level8_terrain", "level9_valley"})
        EXPECT_TRUE(dressed.find(land)->layered) << land;
    EXPECT_GT(layered, 30);
}

// The desert is sand; the first mission's hills are mostly grass (R) with no sand (B).
TEST(WorldDress, EachLandHasItsOwnMix) {
    MeshLibrary lib;
    art::addArtMeshes(lib);
    art::addLevel5Meshes(lib);
    art::dressWorld(lib);
    auto share = [&](const char* mesh, int channel) {
        double sum = 0, all = 0;
        for (const auto& v : lib.find(mesh)->vertices)
            for (int s = 0; s < 4; ++s) {
                const double w = static_cast<double>(v.weights >> (8 * s) & 0xffu);
                all += w;
                if (s == channel) sum += w;
            }
        return sum / all;
    };
    EXPECT_GT(share("level5_desert", 2), 0.5);
    EXPECT_GT(share("terrain", 0), 0.5);
    EXPECT_EQ(share("terrain", 2), 0.0);
}

}  // namespace
