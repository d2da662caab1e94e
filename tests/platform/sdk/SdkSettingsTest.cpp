/*
 * Checks how settings text becomes fill rates, load delays, timings and identifiers, and how bad
 * text is reported. Each test applies text or a file to its own SdkSettings and then queries it,
 * so no state passes between tests. Applying yields an empty optional on success and a message on
 * failure, hence the comparisons with std::nullopt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdk/SdkSettings.h"

using platform::SdkSettings;

namespace {

struct FillCase {
    const char* text;
    const char* network;
    const char* format;
    double fill;
    double delay;
};

// The most specific key wins: network.format, then network, then the default.
const FillCase kFills[] = {
    {"", "admob", "interstitial", 1.0, 1.0},
    {"nofill", "vorrel", "interstitial", 0.0, 1.0},
    {"fill=0.25,slow", "audience", "interstitial", 0.25, 8.0},
    {"fill=0, fill.admob=1", "admob", "banner", 1.0, 1.0},
    {"fill=0, fill.admob=1", "vorrel", "interstitial", 0.0, 1.0},
    {"fill.admob=0.5\nfill.admob.rewarded=0\ndelay.admob.rewarded=3", "admob", "rewarded", 0.0,
     3.0},
    {"fill.admob=0.5\nfill.admob.rewarded=0", "admob", "rewarded_interstitial", 0.5, 1.0},
    {"fill.admob=0, allfill", "admob", "app_open", 1.0, 1.0},
};

class SdkFillSettings : public ::testing::TestWithParam<FillCase> {};

// A format must match as a whole: fill.admob.rewarded=0 leaves rewarded_interstitial on the
// network's 0.5. A later allfill also beats an earlier fill.admob=0, giving 1.
TEST_P(SdkFillSettings, MostSpecificKeyWins) {
    const auto& c = GetParam();
    SdkSettings s;
    ASSERT_EQ(s.apply(c.text), std::nullopt);
    EXPECT_DOUBLE_EQ(s.fillRate(c.network, c.format), c.fill);
    EXPECT_DOUBLE_EQ(s.loadDelay(c.network, c.format), c.delay);
}

INSTANTIATE_TEST_SUITE_P(Table, SdkFillSettings, ::testing::ValuesIn(kFills));

TEST(SdkSettings, OtherKeysAndIdentifiers) {
    SdkSettings s;
    ASSERT_EQ(
        s.apply(
            "close=3, reward=4.5, memory=1024, seed=9, analytics=missing, id.vorrel.gameId=12 34"),
        std::nullopt);
    EXPECT_DOUBLE_EQ(s.autoCloseSeconds, 3);
    EXPECT_DOUBLE_EQ(s.rewardSeconds, 4.5);
    EXPECT_EQ(s.memoryMB, 1024);
    EXPECT_EQ(s.seed, 9u);
    EXPECT_EQ(s.analyticsStatus, "missing");
    // The space stays inside the value, and the lookup key drops the id. prefix.
    EXPECT_EQ(s.id("vorrel.gameId"), "12 34");
    EXPECT_EQ(s.id("admob.rewarded"), "");
}

TEST(SdkSettings, BadItemsAreNamedAndEarlierOnesKept) {
    // NaN compares false with any bound, so a range test alone would let it through; 1e309
    // overflows a double and is reported as not a number.
    const std::pair<const char*, const char*> bad[] = {
        {"fill=2", "from 0 to 1"},
        {"fill=x", "not a number"},
        {"delay=-1", "not be negative"},
        {"colour=red", "unknown key"},
        {"fillall", "expected key=value"},
        {"fill=nan", "finite"},
        {"close=inf", "finite"},
        {"delay=nan", "finite"},
        {"seed=nan", "finite"},
        {"memory=-nan", "finite"},
        {"delay=1e309", "not a number"},
    };
    for (auto [text, says] : bad) {
        SdkSettings s;
        // The valid first item sets the rate to 0 where the default is 1, so reading 0 afterwards
        // proves it outlived the failure.
        auto err = s.apply(std::string("fill.admob=0,") + text);
        ASSERT_TRUE(err) << text;
        EXPECT_NE(err->find(says), std::string::npos) << *err;
        EXPECT_NE(err->find(text), std::string::npos) << *err;
        EXPECT_DOUBLE_EQ(s.fillRate("admob", "banner"), 0.0) << text;
    }
}

TEST(SdkSettings, FileWithComments) {
    const auto path = std::filesystem::temp_directory_path() / "korvane-sdk-settings-test.conf";
    {
        // The inner scope closes the stream, so the text is written out before applyFile reads it.
        std::ofstream out(path);
        out << "# production units\nid.admob.rewarded=ca-app-pub-1/2\n\nfill.vorrel=0\n";
    }
    SdkSettings s;
    EXPECT_EQ(s.applyFile(path), std::nullopt);
    EXPECT_EQ(s.id("admob.rewarded"), "ca-app-pub-1/2");
    EXPECT_DOUBLE_EQ(s.fillRate("vorrel", "interstitial"), 0.0);
    std::filesystem::remove(path);
    EXPECT_EQ(s.applyFile(path), std::nullopt);  // a missing file is no error
}

}  // namespace
