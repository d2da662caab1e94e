// The share sheet and link opener, and the Android bridge's send intent.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/sdk/AndroidBridge.h"
#include "platform/sdk/ShareSheet.h"

namespace platform {
namespace {

struct LinkCase {
    const char* url;
    bool opens;
};
class WebLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WebLinks, OnlyPlainHttpLinksLeaveTheProcess) {
    Log log;
    ShareSheet s(log, ShareSheet::Mode::Desktop);
    std::vector<std::string> launched;
    s.launch = [&](const std::string& u) {
        launched.push_back(u);
        return true;
    };
    s.openUrl(GetParam().url);
    EXPECT_EQ(launched.size(), GetParam().opens ? 1u : 0u);
    EXPECT_EQ(s.history().size(), 1u) << "every hand-off is kept, opened or not";
}
INSTANTIATE_TEST_SUITE_P(
    Links, WebLinks,
    ::testing::Values(LinkCase{"https://play.google.com/store/apps/details?id=a.b", true},
                      LinkCase{"http://example.com/x", true},
                      LinkCase{"market://details?id=a.b", false},
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"https://a.b/ --help", false},
                      LinkCase{"-https://a.b", false}, LinkCase{"", false}));

// A sheet built without a mode only logs, even with a launcher set. All three sheets share one
// log, so the single error at the end also shows that the first two raised none.
TEST(ShareSheet, LogOnlyModeOpensNothingAndDesktopSharesToTheClipboard) {
    Log log;
    auto sink = std::make_shared<CaptureSink>();
    log.addSink(sink);
    ShareSheet quiet(log);
    bool launched = false;
    quiet.launch = [&](const std::string&) { return launched = true; };
    quiet.openUrl("https://a.b/c");
    EXPECT_FALSE(launched);
    EXPECT_TRUE(sink->contains("open link: https://a.b/c"));

    ShareSheet desk(log, ShareSheet::Mode::Desktop);
    std::string clip;
    desk.copyToClipboard = [&](const std::string& s) {
        clip = s;
        return true;
    };
    desk.shareLink("Korvane", "https://a.b/c");
    EXPECT_EQ(clip, "Korvane https://a.b/c");
    // copyToClipboard is left unset here, which makes the share an error line instead of a copy.
    ShareSheet noClipboard(log, ShareSheet::Mode::Desktop);
    noClipboard.shareLink("x", "https://a.b");
    EXPECT_EQ(sink->errors().size(), 1u) << "a share with no clipboard says so";
}

TEST(AndroidBridge, ASendIntentStartedByTheActivityReachesTheShareSheet) {
    Log log;
    auto sink = std::make_shared<CaptureSink>();
    log.addSink(sink);
    World world(log);
    ShareSheet share(log);
    // The world gets a pointer to this local sheet, so the test keeps ownership. Register it
    // before startActivity, since the bridge objects are given only the world to find it through.
    world.setService(&share);
    AndroidJavaClass intentClass(world, "android.content.Intent");
    auto intent = std::make_shared<AndroidJavaObject>(world, "android.content.Intent");
    intent->call("setAction", intentClass.getStaticString("ACTION_SEND"));
    intent->call("setType", "text/plain");
    intent->call("putExtra", intentClass.getStaticString("EXTRA_SUBJECT"), "Subject");
    intent->call("putExtra", intentClass.getStaticString("EXTRA_TEXT"), "https://a.b/c");
    EXPECT_EQ(intent->type(), "text/plain");
    AndroidJavaClass player(world, std::string(AndroidJavaClass::kPlayerClass));
    auto activity = player.getStaticObject("currentActivity");
    // Fatal check, because the next line dereferences the activity.
    ASSERT_TRUE(activity);
    activity->call("startActivity", intent);
    ASSERT_EQ(share.history().size(), 1u);
    // The subject extra becomes the entry's text and the text extra its url.
    EXPECT_EQ(share.history()[0].text, "Subject");
    EXPECT_EQ(share.history()[0].url, "https://a.b/c");

    // What the stand-in does not know is an error line and an empty answer, never a stop.
    EXPECT_FALSE(player.getStaticObject("nothing"));
    // This intent has no action or extras, so it logs an error and adds no history entry.
    activity->call("startActivity",
                   std::make_shared<AndroidJavaObject>(world, "android.content.Intent"));
    intent->call("launchMissiles");
    // One error each for the unknown static object, the bare intent and the unknown method; the
    // valid send added none.
    EXPECT_EQ(sink->errors().size(), 3u);
    EXPECT_EQ(share.history().size(), 1u);
}

}  // namespace
}  // namespace platform
