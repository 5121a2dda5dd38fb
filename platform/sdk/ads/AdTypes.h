// The plain values the ad network's calls take and give: formats, the request and its configuration,
// errors, response information, rewards and banner sizes.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class AdFormat { Banner, Interstitial, RewardedInterstitial };
const char* AdFormatName(AdFormat format);

// A request-configuration tag: left to the network, or set either way.
enum class AdTag { Unspecified, Yes, No };

struct AdRequestConfiguration {
    AdTag childDirectedTreatment = AdTag::Unspecified;
    AdTag underAgeOfConsent = AdTag::Unspecified;
    bool operator==(const AdRequestConfiguration&) const = default;
};

struct AdRequest {
    std::vector<std::string> keywords;  // targeting keywords
    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
};

struct AdError {
    enum Code : int {
        kInternal = 0,
        kInvalidRequest = 1,
        kNetwork = 2,
        kNoFill = 3,
        kAlreadyShown = 4,
        kDestroyed = 5,
        kAnotherAdShowing = 6,
        kShowFailed = 7,
    };
    int code = kInternal;
    std::string domain = "sprintway.ads";
    std::string message;
    // The text form the game logs.
    std::string ToString() const;
};

struct AdResponseInfo {
    std::string responseId;  // unique per filled ad: "which ad"
    std::string unitId;
    AdFormat format = AdFormat::Interstitial;
    double latencySeconds = 0;
    std::vector<std::string> keywords;
    bool childDirected = false;
    bool underAgeOfConsent = false;
    std::string ToString() const;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// Density-independent units; the overlay scales them to pixels.
struct AdSize {
    int width = 320, height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

struct AdInitStatus {
    bool ready = true;
    std::string description;
};

}  // namespace platform
