// The front-end screens as a player sees them: `korvane --headless --screenshot` at fixed
// frames, compared with reference pictures in tests/screens/ref, and a few direct checks of
// what the fades must show. The software renderer draws the same picture on one Mesa version,
// so the tolerance only absorbs rounding.
//
// When a change to a screen is meant, renew the references (and look at them):
//   KV_RENEW_SCREENS=1 build-asan/test_game --gtest_filter='Screens/FrontScreens.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/render/TextureLibrary.h"

namespace frontend::test {
namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(__FILE__).parent_path();

struct Shot {
    const char* name;
    const char* args;  // after --headless --size 640x360 --data D --frames N --screenshot F
    int frames;
};

std::ostream& operator<<(std::ostream& o, const Shot& s) {
    return o << s.name;
}

// Frames at 60 a second. The splashes leave at 5.6 s and 8.5 s; the menus fade in from
// black over their first second.
const Shot kShots[] = {
    {"publisher_splash", "--scene PellixSplash", 180},
    {"game_splash", "--scene SplashScreen", 240},
    {"main_menu", "--scene MainMenu_New", 90},
    {"settings", "--scene MainMenu_New --input @/settings.input", 150},
    {"store", "--scene Store", 90},
    {"mission_selection", "--scene MissionSelection", 90},
    {"loading", "--scene MissionSelection --input @/loading.input", 150},
};

// One run of the game to `frames`; the picture of its last frame.
platform::Bitmap shoot(const std::string& name, std::string args, int frames) {
    for (size_t at; (at = args.find("@/")) != std::string::npos;)
        args.replace(at, 1, kHere.string());
    const fs::path dir =
        fs::temp_directory_path() / ("korvane-screens-" + std::to_string(::getpid()) + "-" + name +
                                     "-" + std::to_string(frames));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path png = dir / "shot.png";
    const std::string cmd = std::string("'") + KV_KORVANE + "' --headless --size 640x360 --data '" +
                            (dir / "data").string() + "' --frames " + std::to_string(frames) +
                            " --screenshot '" + png.string() + "' " + args + " > '" +
                            (dir / "log").string() + "' 2>&1";
    platform::Bitmap img;
    const int rc = std::system(cmd.c_str());
    std::string error;
    EXPECT_EQ(rc, 0) << cmd << " (log in " << dir << ")";
    if (rc == 0 && platform::loadImage(png.string(), img, error)) fs::remove_all(dir);
    return img;
}

double luminance(const std::uint8_t* p) {
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
}

// Mean luminance (0..255) of a rectangle of the picture.
double meanLuminance(const platform::Bitmap& b, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) sum += luminance(b.at(x, y));
    return sum / (w * h);
}

// Mean absolute difference per channel (0..255) of two pictures of one size.
double meanAbsDiff(const platform::Bitmap& a, const platform::Bitmap& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / (a.rgba.size() / 4 * 3);
}

struct FrontScreens : ::testing::TestWithParam<Shot> {};

TEST_P(FrontScreens, MatchItsReference) {
    const Shot& s = GetParam();
    platform::Bitmap got = shoot(s.name, s.args, s.frames);
    ASSERT_GT(got.width, 0) << "no picture";
    const fs::path ref = kHere / "ref" / (std::string(s.name) + ".png");
    std::string error;
    if (std::getenv("KV_RENEW_SCREENS")) {
        ASSERT_TRUE(platform::writePng(ref.string(), got, error)) << error;
        GTEST_SKIP() << "renewed " << ref;
    }
    platform::Bitmap want;
    ASSERT_TRUE(platform::loadImage(ref.string(), want, error)) << error;
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    const double mad = meanAbsDiff(got, want);
    if (mad >= 1.5) {
        const fs::path seen = fs::temp_directory_path() / (std::string(s.name) + "-seen.png");
        platform::writePng(seen.string(), got, error);
        ADD_FAILURE() << s.name << " differs from " << ref << " by " << mad
                      << " on average; what the game drew is in " << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FrontScreens, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& i) {
                             return std::string(i.param.name);
                         });

// The publisher's logo has faded in by 1.2 s: its rectangle is no longer the background.
TEST(FrontScreensSeen, PublisherLogoIsUpAtTheEndOfItsFadeIn) {
    platform::Bitmap b = shoot("logo", "--scene PellixSplash", 72);
    ASSERT_GT(b.width, 0);
    const double logo = meanLuminance(b, 280, 100, 80, 90);  // the badge, centred above
    const double ground = meanLuminance(b, 20, 300, 100, 40);
    EXPECT_GT(logo - ground, 40) << "logo " << logo << ", background " << ground;
}

// Below the simulated ad banner at the top, which no fade of the game covers.
double belowBanner(const platform::Bitmap& b) {
    return b.width ? meanLuminance(b, 0, 60, b.width, b.height - 60) : 0;
}

// "Both fade to black before they leave": late in each splash's fade to black the screen is
// darker than in its middle. The game splash's last moments are under the interstitial ad
// (at 8 s), so it is seen half-way through its fade, just before the ad.
TEST(FrontScreensSeen, EachSplashDarkensBeforeItLeaves) {
    const struct {
        const char* scene;
        int middle, late;
        double atMost;  // of the middle's brightness
    } splashes[] = {{"PellixSplash", 180, 330, 0.3}, {"SplashScreen", 240, 479, 0.7}};
    for (auto& s : splashes) {
        const std::string args = std::string("--scene ") + s.scene;
        const double middle = belowBanner(shoot(s.scene, args, s.middle));
        const double late = belowBanner(shoot(s.scene, args, s.late));
        EXPECT_LT(late, middle * s.atMost) << s.scene << ": middle " << middle << ", late " << late;
    }
}

// The menus fade in from black over their first second: half-way it is neither black nor
// the full picture.
TEST(FrontScreensSeen, MenusAreFadingInFromBlackAtHalfASecond) {
    for (const char* scene : {"MainMenu_New", "Store"}) {
        const std::string args = std::string("--scene ") + scene;
        const double half = belowBanner(shoot(scene, args, 30));
        const double full = belowBanner(shoot(scene, args, 90));
        EXPECT_GT(half, full * 0.15) << scene << ": black at 0.5 s (" << half << ")";
        EXPECT_LT(half, full * 0.85)
            << scene << ": no fade at 0.5 s (" << half << " of " << full << ")";
    }
}

}  // namespace
}  // namespace frontend::test
