// The names of the build settings the platform and the game read, so a typo is a compile error.
#pragma once

namespace platform::settings {

// Advertising: the account's ids and the simulated network.
inline constexpr const char* kAdsAppId = "ads.appId";
inline constexpr const char* kAdsBannerUnitId = "ads.bannerUnitId";
inline constexpr const char* kAdsInterstitialUnitId = "ads.interstitialUnitId";
inline constexpr const char* kAdsRewardedUnitId = "ads.rewardedUnitId";
inline constexpr const char* kAdsTargetingKeyword = "ads.targetingKeyword";
inline constexpr const char* kAdsFillRate = "ads.network.fillRate";
inline constexpr const char* kAdsLatencySeconds = "ads.network.latencySeconds";
inline constexpr const char* kAdsOffline = "ads.network.offline";
inline constexpr const char* kAdsShowFails = "ads.network.showFails";
inline constexpr const char* kAdsSeed = "ads.network.seed";
inline constexpr const char* kAdsInterstitialSeconds = "ads.network.interstitialSeconds";
inline constexpr const char* kAdsRewardedSeconds = "ads.network.rewardedSeconds";

// Analytics.
inline constexpr const char* kAnalyticsStatus = "analytics.dependencyStatus";
inline constexpr const char* kAnalyticsFile = "analytics.file";

// Games services.
inline constexpr const char* kLeaderboardId = "games.leaderboardId";
inline constexpr const char* kSignInSucceeds = "games.signInSucceeds";
inline constexpr const char* kPlayerName = "games.playerName";
inline constexpr const char* kLeaderboardDatabase = "games.database";
// The shared leaderboard server ("http://host:port/"); empty: the local table only.
inline constexpr const char* kLeaderboardUrl = "leaderboard.url";

// The server clock and the promoted app.
inline constexpr const char* kServerTimeUrl = "serverTime.url";
inline constexpr const char* kWebConnectTimeoutMs = "web.connectTimeoutMs";
inline constexpr const char* kWebReadTimeoutMs = "web.readTimeoutMs";
inline constexpr const char* kStoreLinkPrefix = "promo.storeLinkPrefix";
inline constexpr const char* kPromotedPackage = "promo.package";
inline constexpr const char* kInstalledPackages = "installedPackages";
inline constexpr const char* kInstalledPackagesError = "installedPackages.queryError";
// The keys that change stored values or make the runner invulnerable (Z, X, Q); off for players.
inline constexpr const char* kDebugKeys = "debug.keys";

}  // namespace platform::settings
