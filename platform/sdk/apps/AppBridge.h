// The phone's app bridge, simulated: the current activity, its package manager and the launch intent
// of an installed package (installed means listed in the build setting "installedPackages", comma
// separated), and opening links. A query that fails throws AppBridgeError, as a bridge call reports
// the exception of the other side.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AppBridgeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct LaunchIntent {
    std::string package;
};

class PackageManager {
  public:
    // Nothing when the package isn't installed; throws AppBridgeError when the query fails (the build
    // setting "installedPackages.queryError" holds the failure's message).
    std::optional<LaunchIntent> GetLaunchIntentForPackage(std::string_view package) const;
};

class AppActivity {
  public:
    PackageManager GetPackageManager() const { return {}; }
};

class AppBridge {
  public:
    static AppActivity CurrentActivity() { return {}; }
    // The same query in one call; throws like it.
    static bool IsPackageInstalled(std::string_view package);
    static std::vector<std::string> InstalledPackages();

    // http and https links only, handed to the platform's opener (the desktop's, without a shell; a
    // headless run logs them). False when refused.
    static bool OpenLink(std::string_view url);
    // The build setting's store-link prefix followed by the package; empty when the package is not a
    // package name, so nothing else rides into the link.
    static std::string StoreLink(std::string_view package);
    // Dot-separated parts of letters, digits and underscores, each starting with a letter.
    static bool IsPackageName(std::string_view package);
};

}  // namespace platform
