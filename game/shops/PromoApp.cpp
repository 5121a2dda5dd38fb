/*
 * Wraps the app bridge for the promotion classes, turning a failed launch query or a refused link
 * into a logged false.
 */
#include "game/shops/PromoApp.h"

#include "platform/core/Log.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/apps/AppBridge.h"

using platform::Log;

bool PromoApp::IsInstalled(const std::string& bundleID) {
    platform::AppActivity activity = platform::AppBridge::CurrentActivity();
    platform::PackageManager packages = activity.GetPackageManager();
    Log::Info(" ********LaunchOtherApp ");
    try {
        // A launch intent stands for an installed app, so a package that cannot be launched counts
        // as absent.
        return packages.GetLaunchIntentForPackage(bundleID).has_value();
    } catch (const platform::AppBridgeError& e) {
        Log::Info(std::string("exception") + e.what());
        return false;
    }
}

bool PromoApp::OpenStore(const std::string& bundleID) {
    std::string link = platform::AppBridge::StoreLink(bundleID);
    // An empty link is never passed to the opener; it takes the same path as a refusal.
    if (!link.empty() && platform::AppBridge::OpenLink(link)) return true;
    Log::Warning("The store page of \"{}\" could not be opened", bundleID);
    return false;
}

std::string PromoApp::BundleOrDefault(const std::string& bundleID) {
    if (!bundleID.empty()) return bundleID;
    return platform::BuildSettings::GetString(platform::settings::kPromotedPackage);
}
