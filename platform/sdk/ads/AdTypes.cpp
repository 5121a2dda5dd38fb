/*
 * Turns ad formats, errors and response details into readable text for logs.
 */
#include "platform/sdk/ads/AdTypes.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace platform {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

std::string AdError::ToString() const {
    return fmt::format("{{ Code: {}, Domain: {}, Message: {} }}", code, domain, message);
}

std::string AdResponseInfo::ToString() const {
    // Doubled braces print as single ones. A latency of 0.25 reads "0.250 s", and keywords a and b
    // read "[a, b]".
    return fmt::format(
        "{{ ResponseId: {}, Format: {}, AdUnit: {}, Network: simulated, Latency: {:.3f} s, Keywords: [{}], "
        "ChildDirected: {}, UnderAgeOfConsent: {} }}",
        responseId, AdFormatName(format), unitId, latencySeconds, fmt::join(keywords, ", "), childDirected,
        underAgeOfConsent);
}

}  // namespace platform
