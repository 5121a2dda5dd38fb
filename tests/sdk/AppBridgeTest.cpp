// The app bridge: installed-package queries from the settings, their failure, and which links open.
#include <vector>

#include "platform/sdk/apps/AppBridge.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace platform;
using sdk_testing::SdkTest;

// Puts the device's link opener back after each test, because a test may install a lambda that
// refers to its own local variables.
class AppBridgeTest : public SdkTest {
  protected:
    void TearDown() override {
        // Cleared before the base teardown, so nothing later can call into a list that went away
        // with the test body.
        Device::SetLinkOpener(nullptr);
        SdkTest::TearDown();
    }
};

TEST_F(AppBridgeTest, InstalledPackagesComeFromTheSettingsAndAFailingQueryThrows) {
    // This one object is kept across the changes of settings below, so its answers show that each
    // query reads the settings afresh.
    PackageManager packages = AppBridge::CurrentActivity().GetPackageManager();
    EXPECT_FALSE(packages.GetLaunchIntentForPackage("com.example.promoted"))
        << "nothing installed as shipped";

    // The stray spaces and the trailing comma are deliberate: entries must match once trimmed.
    // Names match whole, so "com.example" finds nothing although both entries begin with it.
    BuildSettings::Set("installedPackages", " com.example.other ,com.example.promoted,");
    auto intent = packages.GetLaunchIntentForPackage("com.example.promoted");
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->package, "com.example.promoted");
    EXPECT_FALSE(packages.GetLaunchIntentForPackage("com.example"));
    EXPECT_TRUE(AppBridge::IsPackageInstalled("com.example.other"));

    // The package is still in the list, so the throw shows that the error setting wins over a
    // query that would have succeeded.
    BuildSettings::Set("installedPackages.queryError", "package manager unavailable");
    try {
        AppBridge::IsPackageInstalled("com.example.promoted");
        // Reached only when nothing was thrown. An exception of another type isn't caught here and
        // fails the test on its own.
        ADD_FAILURE() << "the query should have thrown";
    } catch (const AppBridgeError& e) {
        EXPECT_STREQ(e.what(), "package manager unavailable");
    }
}

TEST_F(AppBridgeTest, OnlyWebLinksReachTheOpener) {
    std::vector<std::string> opened;
    Device::SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case, and a space inside an otherwise good web link
    // is enough to refuse it.
    const Case cases[] = {
        {"https://store.example/apps/details?id=com.example.promoted", true},
        {"HTTP://store.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.example.promoted", false},
        {"https://store.example/a b", false},
        {"--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        // The return value and the opener are checked separately, so a link that is refused but
        // still passed on would fail.
        EXPECT_EQ(AppBridge::OpenLink(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    EXPECT_EQ(AppBridge::StoreLink("com.example.promoted"),
              "https://store.example/apps/details?id=com.example.promoted");
}

TEST_F(AppBridgeTest, AStoreLinkIsMadeOnlyForAPackageName) {
    // A single segment without a dot is accepted, and digits and underscores may follow a
    // segment's first letter.
    for (const char* package : {"com.example.promoted", "Game", "a.b_2.C3"})
        EXPECT_NE(AppBridge::StoreLink(package), "") << package;
    // Empty segments fail, and so do those starting with a digit or underscore. Characters such as
    // & and / would alter the link around the name; the result is then an empty string, not an
    // exception.
    for (const char* package : {"", ".com", "com.", "com..example", "com.1st", "com.example&id=evil",
                                "com.example/../x", "com example", "_x.y"})
        EXPECT_EQ(AppBridge::StoreLink(package), "") << package;
}
