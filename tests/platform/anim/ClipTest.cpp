// Clips, sampling and the clip library's files.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "platform/anim/ClipLibrary.h"

using namespace platform;

namespace {

// A unit quaternion for a turn of a about X has w = cos(a/2) and x = sin(a/2), so doubling
// atan2(x, w) gives the angle back: for 45 degrees x is 0.383, w is 0.924, and the half angle is
// 22.5. The result means nothing for a rotation that also turns about Y or Z.
float angleAboutX(const glm::quat& q) {
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

TEST(Clip, LocalTimeFollowsWrapMode) {
    AnimationClip c;
    c.length = 2.0f;
    struct Case {
        WrapMode mode;
        float time, expected;
    };
    // With a length of 2, Once and ClampForever clamp to 0..2. Loop takes 4.0 to 0, not to 2, and
    // -0.5 to 1.5, where a plain fmod would leave it negative. PingPong repeats every 4 s: 2.5 is
    // on the way back, 4 - 2.5 = 1.5, and 4.5 has started forward again at 0.5.
    const Case cases[] = {
        {WrapMode::Once, 0.5f, 0.5f},     {WrapMode::Once, 3.0f, 2.0f},
        {WrapMode::Once, -1.0f, 0.0f},    {WrapMode::ClampForever, 9.0f, 2.0f},
        {WrapMode::Loop, 2.5f, 0.5f},     {WrapMode::Loop, 4.0f, 0.0f},
        {WrapMode::Loop, -0.5f, 1.5f},    {WrapMode::PingPong, 1.5f, 1.5f},
        {WrapMode::PingPong, 2.5f, 1.5f}, {WrapMode::PingPong, 4.5f, 0.5f},
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(c.localTime(k.time, k.mode), k.expected)
            << wrapModeName(k.mode) << " at " << k.time;
    // Loop is chosen because it tells the modes apart: a clamping mode would give 2 here, not 0.5.
    c.wrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(c.localTime(2.5f), 0.5f) << "Default uses the clip's own mode";
}

TEST(Clip, SamplesBetweenAndBeyondKeys) {
    // The keys are unevenly spaced on purpose. Time 2 lies halfway through the span from 1 to 3,
    // so the fraction is (2 - 1) / (3 - 1) = 0.5 and y is 2.
    std::vector<Key<glm::vec3>> pos = {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {3, {2, 4, 0}}};
    EXPECT_FLOAT_EQ(sampleKeys(pos, 0.5f, Interpolation::Linear).x, 1.0f);
    EXPECT_FLOAT_EQ(sampleKeys(pos, 2.0f, Interpolation::Linear).y, 2.0f);
    // Step holds the value of the key already passed, the one at time 1, until the next key is
    // reached.
    EXPECT_FLOAT_EQ(sampleKeys(pos, 2.0f, Interpolation::Step).y, 0.0f);
    EXPECT_FLOAT_EQ(sampleKeys(pos, -1.0f, Interpolation::Linear).x, 0.0f);
    // Outside the keys the end value holds. Carrying the last slope on would give 4 + 7 * 2 = 18.
    EXPECT_FLOAT_EQ(sampleKeys(pos, 10.0f, Interpolation::Linear).y, 4.0f);

    std::vector<Key<glm::quat>> rot = {{0, eulerDegrees({0, 0, 0})}, {1, eulerDegrees({90, 0, 0})}};
    // The midpoint of two rotations is the same for a spherical and a normalized linear blend, so
    // this check does not settle which of them is used.
    EXPECT_NEAR(angleAboutX(sampleKeys(rot, 0.5f, Interpolation::Linear)), 45.0f, 1e-3f);
}

TEST(ClipLibrary, LoadsClipsAliasesAndProperties) {
    ClipLibrary lib;
    std::vector<std::string> errors;
    int n = lib.loadJson(R"({
        "clips": [
          { "name": "Door", "wrap": "ClampForever",
            "tracks": [ { "path": "Hinge", "relative": true,
                          "rotation": [[1.5, 0, -90, 0], [0, 0, 0, 0]],
                          "position": [[0, 0, 0, 0], [1.5, 0, 0.5, 0]] } ],
            "properties": [ { "property": "alpha", "keys": [[0, 1], [0.5, 0]] } ] }
        ],
        "aliases": { "DoorOpening": "Door", "DoorLoop": { "clip": "Door", "wrap": "Loop" },
                     "Chained": "DoorOpening" }
    })",
                         "test.json", errors);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // One clip and three aliases: aliases count as loaded entries, even one that points at another
    // alias.
    EXPECT_EQ(n, 4);
    ClipPtr door = lib.find("Door");
    ASSERT_TRUE(door);
    EXPECT_FLOAT_EQ(door->length, 1.5f) << "length comes from the last key";
    EXPECT_EQ(door->wrapMode, WrapMode::ClampForever);
    ASSERT_EQ(door->tracks.size(), 1u);
    EXPECT_TRUE(door->tracks[0].relative);
    // The file gives the 1.5 s key first, so finding 0 at the front shows that loading reordered
    // them.
    EXPECT_FLOAT_EQ(door->tracks[0].rotation.front().time, 0.0f) << "keys are sorted by time";
    EXPECT_EQ(door->properties.at(0).property, "alpha");
    // An alias is found as a clip under its own name, not under the name of the clip it points to.
    EXPECT_EQ(lib.find("DoorOpening")->name, "DoorOpening");
    EXPECT_EQ(lib.find("DoorLoop")->wrapMode, WrapMode::Loop);
    EXPECT_TRUE(lib.contains("Chained"));
    EXPECT_EQ(lib.names(),
              (std::vector<std::string>{"Chained", "Door", "DoorLoop", "DoorOpening"}));
}

// A bad clip is reported with the file, the clip and the field, and skipped; the good
// clips of the same file still load.
TEST(ClipLibrary, ReportsEachBadClipAndKeepsTheRest) {
    struct Case {
        const char* clip;
        const char* expected;
    };
    // Messages lead to the field by zero-based index. A clip without a name is identified by its
    // place in the array instead, as in clips[0]. Case c also lacks a path, yet only its key time
    // is reported, so a missing path is no error.
    const Case cases[] = {
        {R"({"name": "a", "lenght": 1})", "clip 'a': unknown field 'lenght'"},
        {R"({"name": "b", "tracks": [{"path": "X", "position": [[0, 1, 2]]}]})",
         "clip 'b': tracks[0].position[0]: expected [time, x, y, z]"},
        {R"({"name": "c", "tracks": [{"position": [[-1, 0, 0, 0]]}]})",
         "clip 'c': tracks[0].position[0]: key time is negative"},
        {R"({"name": "d", "wrap": "Sometimes"})",
         "clip 'd': wrap: expected Once, Loop, PingPong or ClampForever"},
        {R"({"name": "e", "tracks": [{"path": "X"}, {"path": "X"}]})",
         "clip 'e': tracks[1].path: 'X' has a track already"},
        {R"({"length": 1})", "clips[0]: name: missing"},
        {R"({"name": "f", "properties": [{"keys": [[0, 1]]}]})",
         "clip 'f': properties[0].property: missing"},
        {R"({"name": "g", "tracks": [{"rotation": [[0, "x", 0, 0]]}]})",
         "clip 'g': tracks[0].rotation[0]: expected a number, found string"},
    };
    for (const Case& k : cases) {
        ClipLibrary lib;
        std::vector<std::string> errors;
        // The bad clip goes first, so the good one can load only if reading goes on after the
        // error.
        std::string text =
            std::string(R"({"clips": [)") + k.clip + R"(, {"name": "good", "length": 1}]})";
        lib.loadJson(text, "f.json", errors);
        ASSERT_EQ(errors.size(), 1u) << k.clip;
        EXPECT_EQ(errors[0], std::string("f.json: ") + k.expected);
        EXPECT_TRUE(lib.contains("good"));
    }
    ClipLibrary lib;
    std::vector<std::string> errors;
    // Both calls append to the same list, so the three errors below are one from the first text
    // and two from the second.
    lib.loadJson("{not json", "broken.json", errors);
    lib.loadJson(R"({"aliases": {"X": "nothing"}, "extra": 1})", "al.json", errors);
    ASSERT_EQ(errors.size(), 3u);
    // rfind with position 0 tests for a prefix, which leaves the rest of the message free.
    EXPECT_EQ(errors[0].rfind("broken.json: not valid JSON", 0), 0u);
    EXPECT_EQ(errors[1], "al.json: unknown field 'extra'");
    EXPECT_EQ(errors[2], "al.json: alias 'X': no clip named 'nothing'");
    EXPECT_EQ(lib.loadFile("/nonexistent/clips.json", errors), 0);
    EXPECT_EQ(errors.back(), "/nonexistent/clips.json: cannot be read");
}

}  // namespace
