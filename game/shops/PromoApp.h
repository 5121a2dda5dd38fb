// What the promotion button and the promotion character share: whether the promoted app is installed
// (asked through the app bridge) and opening its store page.
#pragma once

#include <string>

class PromoApp {
  public:
    // A failing query counts as not installed and is logged.
    static bool IsInstalled(const std::string& bundleID);
    // Hands the store page of the package to the link opener; false (logged) when it was refused.
    static bool OpenStore(const std::string& bundleID);
    // The scene's package, or the build's promoted app when the scene leaves it empty.
    static std::string BundleOrDefault(const std::string& bundleID);
};
