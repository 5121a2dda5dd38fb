/*
 * Answers package queries from a comma-separated build setting, checks package names and builds
 * store links. IsPackageInstalled goes through the activity and its package manager to
 * GetLaunchIntentForPackage, which parses the list again on each call; an AppBridgeError thrown
 * there passes straight through to the caller.
 */
#include "platform/sdk/apps/AppBridge.h"

#include <cctype>

#include "platform/core/TextUtil.h"
#include "platform/device/Device.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"

namespace platform {
std::vector<std::string> AppBridge::InstalledPackages() {
    std::string list = BuildSettings::GetString(settings::kInstalledPackages);
    std::vector<std::string> packages;
    // The views below point into list, so it has to outlive the loop; emplace_back copies each
    // item out.
    std::string_view rest = list;
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view item = Trim(rest.substr(0, comma));
        if (!item.empty()) packages.emplace_back(item);
        // The last item needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text and the loop wouldn't end.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return packages;
}

std::optional<LaunchIntent> PackageManager::GetLaunchIntentForPackage(std::string_view package) const {
    std::string error = BuildSettings::GetString(settings::kInstalledPackagesError);
    // Checked before the name, so a configured failure wins even over an empty package.
    if (!error.empty()) throw AppBridgeError(error);
    if (package.empty()) throw AppBridgeError("the package name is empty");
    for (const std::string& installed : AppBridge::InstalledPackages())
        if (installed == package) return LaunchIntent{installed};
    return std::nullopt;
}

bool AppBridge::IsPackageInstalled(std::string_view package) {
    return CurrentActivity().GetPackageManager().GetLaunchIntentForPackage(package).has_value();
}

bool AppBridge::OpenLink(std::string_view url) {
    return Device::OpenLink(url);
}

bool AppBridge::IsPackageName(std::string_view package) {
    // True at the start and after each dot, where only a letter may follow. "a.b1" passes, "a..b"
    // fails at the second dot, and "a." fails at the final return because a part is still due.
    bool partStart = true;
    for (char c : package) {
        // isalpha and isdigit are undefined for negative values, which a plain char can hold.
        auto u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
        } else if (std::isalpha(u) || (!partStart && (std::isdigit(u) || c == '_'))) {
            partStart = false;
        } else {
            return false;
        }
    }
    return !package.empty() && !partStart;
}

std::string AppBridge::StoreLink(std::string_view package) {
    if (!IsPackageName(package)) return {};
    return BuildSettings::GetString(settings::kStoreLinkPrefix) + std::string(package);
}

}  // namespace platform
