#include "game/ads/ManagerAds.h"

#include "game/state/StaticParams.h"

#include <fmt/format.h>

#include "platform/core/ClassStatics.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Objects.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/ads/AdNetwork.h"

using platform::AdError;
using platform::AdRequest;
using platform::Log;

namespace {

// Bumped by every manager that takes over, so answers meant for an ended engine's manager are dropped.
uint64_t lastSession = 0;

// In debug mode the test unit is used even when the build settings hold an id of their own.
std::string Setting(const char* key, const char* testUnit) {
    if (ManagerAds::DEBUGMODE) return testUnit;
    // A build without an account still gets ads, from the test units.
    std::string id = platform::BuildSettings::GetString(key);
    return id.empty() ? std::string(testUnit) : id;
}

}  // namespace

void ManagerAds::Preload() {
    platform::SceneObject* o = platform::Objects::Create("ManagerAds");
    o->AddBehaviour<ManagerAds>();
    o->KeepAcrossScenes();
}

void ManagerAds::OnCreate() {
    // The first manager wins. A later one gets no session and requests no ads.
    if (Instance) return;
    Instance = this;
    // Set before Init, because the load callbacks capture it. If a manager with session 1 is
    // replaced by one with session 2, an answer still carrying 1 finds no match and is dropped.
    session_ = ++lastSession;
    Object().KeepAcrossScenes();
    Init();
}

void ManagerAds::OnQuit() {
    // A duplicate that never took over must not touch the ads.
    if (Instance.Get() != this) return;
    if (_interstitialAd) _interstitialAd->Destroy();
}

// Callbacks carry a session number instead of a pointer to the manager, which could be gone by the
// time the work runs. The manager is looked up only then, on the main thread, so the work can use
// its fields without locks.
void ManagerAds::OnFrameLoop(uint64_t session, std::function<void(ManagerAds&)> work) {
    platform::MainThread::Post([session, work = std::move(work)] {
        ManagerAds* manager = Instance.Get();
        if (manager && manager->session_ == session) work(*manager);
    });
}

void ManagerAds::Init() {
    // Read directly, with no test value to fall back on, unlike the unit ids below.
    idApp = platform::BuildSettings::GetString(platform::settings::kAdsAppId);
    idInterstital = Setting(platform::settings::kAdsInterstitialUnitId, TESTidInterstital);
    idBanner = Setting(platform::settings::kAdsBannerUnitId, TESTidBanner);
    idRewarded = Setting(platform::settings::kAdsRewardedUnitId, TESTidRewarded);

    // Comes before the network starts and before the first request, so the flags cover every ad
    // loaded here.
    RequestUserConsent();
    // The loads below are issued at once, without waiting for this callback.
    platform::AdNetwork::Initialize([](const platform::AdInitStatus&) {});
    LoadRewardedInterstitialAd();
    RequestBanner();
    LoadInterstitialAd();
    // Has to follow RequestBanner, which creates the view; without a view, showing does nothing.
    ShowBanner();
}

void ManagerAds::RequestUserConsent() {
    platform::AdRequestConfiguration configuration;
    configuration.childDirectedTreatment = platform::AdTag::Yes;
    configuration.underAgeOfConsent = platform::AdTag::Yes;
    platform::AdNetwork::SetRequestConfiguration(configuration);
    Log::Info("Флаги конфигурации для запросов рекламы установлены.");
}

// The view is created once and reused, so a repeated call loads a new ad into the same banner.
void ManagerAds::RequestBanner() {
    if (!_bannerView) CreateBannerView();
    Log::Info("Loading banner ad.");
    _bannerView->LoadAd(AdRequest());
}

void ManagerAds::CreateBannerView() {
    Log::Info("Creating banner view");
    // Removes any earlier view first, so two banners never overlap at the bottom of the screen.
    DestroyBannerAd();
    _bannerView =
        platform::BannerAd::Create(idBanner, platform::AdSize::Banner(), platform::AdPosition::Bottom);
}

void ManagerAds::DestroyBannerAd() {
    if (!_bannerView) return;
    Log::Info("Destroying banner view.");
    _bannerView->Destroy();
    // Once cleared, ShowBanner and HideBanner do nothing and the next RequestBanner makes a new
    // view.
    _bannerView = nullptr;
}

void ManagerAds::ShowBanner() {
    if (_bannerView) _bannerView->Show();
}

void ManagerAds::HideBanner() {
    if (_bannerView) _bannerView->Hide();
}

// The old ad is released before the request, so until the answer arrives there is nothing to show.
// A failed load is logged and not repeated here; the next IeShowInterstital call tries again.
void ManagerAds::LoadInterstitialAd() {
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd = nullptr;
    }
    Log::Info("Loading the interstitial ad.");
    uint64_t session = session_;
    platform::InterstitialAd::Load(
        idInterstital, AdRequest(),
        [session](std::shared_ptr<platform::InterstitialAd> ad, std::optional<AdError> error) {
            // The ad moves into the posted work, which keeps it alive until the frame loop takes
            // it over.
            OnFrameLoop(session, [ad = std::move(ad), error = std::move(error)](ManagerAds& m) {
                // A missing ad counts as a failure even without an error, in which case the
                // message ends after the colon.
                if (!ad || error) {
                    Log::Error("interstitial ad failed to load an ad with error : " +
                               (error ? error->ToString() : std::string()));
                    return;
                }
                Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
                m._interstitialAd = ad;
                m.RegisterReloadInterstitalHandler(ad);
            });
        });
}

// The handlers capture only the session. Capturing the ad's shared pointer would make the ad own
// itself, and it would never be freed.
void ManagerAds::RegisterReloadInterstitalHandler(
    const std::shared_ptr<platform::InterstitialAd>& interstitialAd) {
    uint64_t session = session_;
    interstitialAd->OnAdFullScreenContentClosed += [session] {
        OnFrameLoop(session, [](ManagerAds& m) {
            Log::Info("Interstitial Ad full screen content closed.");
            m.LoadInterstitialAd();
        });
    };
    // An ad that failed to open is replaced just like one that was closed, so a failure does not
    // leave a used ad in place.
    interstitialAd->OnAdFullScreenContentFailed += [session](const AdError& error) {
        OnFrameLoop(session, [error](ManagerAds& m) {
            Log::Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
            m.LoadInterstitialAd();
        });
    };
}

void ManagerAds::ShowInterstitialAd() {
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    _interstitialAd->Show();
}

platform::Routine ManagerAds::IeShowInterstital() {
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        // With nothing ready, the routine asks for an ad for a later call and ends without
        // darkening the screen.
        LoadInterstitialAd();
        co_return;
    }
    // The screen goes black first, so the ad never cuts into a moving scene.
    co_await StaticParams::AutoFadeOn(1);
    // Checks readiness again, since the ad may have changed during the fade.
    ShowInterstitialAd();
}

// Follows the same path as the interstitial, with a targeting keyword from the build settings
// added to the request.
void ManagerAds::LoadRewardedInterstitialAd() {
    if (_rewardedInterstitialAd) {
        _rewardedInterstitialAd->Destroy();
        _rewardedInterstitialAd = nullptr;
    }
    Log::Info("Loading the rewarded interstitial ad.");
    AdRequest request;
    request.AddKeyword(platform::BuildSettings::GetString(platform::settings::kAdsTargetingKeyword));
    uint64_t session = session_;
    platform::RewardedInterstitialAd::Load(
        idRewarded, request,
        [session](std::shared_ptr<platform::RewardedInterstitialAd> ad, std::optional<AdError> error) {
            OnFrameLoop(session, [ad = std::move(ad), error = std::move(error)](ManagerAds& m) {
                if (!ad || error) {
                    Log::Error("rewarded interstitial ad failed to load an ad with error : " +
                               (error ? error->ToString() : std::string()));
                    return;
                }
                Log::Info("Rewarded interstitial ad loaded with response : " +
                          ad->GetResponseInfo().ToString());
                m._rewardedInterstitialAd = ad;
                m.RegisterReloadRewardedHandler(ad);
            });
        });
}

void ManagerAds::RegisterReloadRewardedHandler(const std::shared_ptr<platform::RewardedInterstitialAd>& ad) {
    uint64_t session = session_;
    ad->OnAdFullScreenContentClosed += [session] {
        OnFrameLoop(session, [](ManagerAds& m) {
            Log::Info("Rewarded interstitial ad full screen content closed.");
            m.LoadRewardedInterstitialAd();
        });
    };
    ad->OnAdFullScreenContentFailed += [session](const AdError& error) {
        OnFrameLoop(session, [error](ManagerAds& m) {
            Log::Error("Rewarded interstitial ad failed to open full screen content with error : " +
                       error.ToString());
            m.LoadRewardedInterstitialAd();
        });
    };
    // A second handler for the same event: the first replaces the ad, this one tells the game that
    // it was closed.
    ad->OnAdFullScreenContentClosed +=
        [session] { OnFrameLoop(session, [](ManagerAds& m) { m.Ad_OnAdFullScreenContentClosed(); }); };
}

// When no ad is ready, this requests a new one and returns; nothing is shown later on its own, so
// the caller has to ask again.
void ManagerAds::ShowRewardedInterstitialAd() {
    if (!_rewardedInterstitialAd || !_rewardedInterstitialAd->CanShowAd()) {
        LoadRewardedInterstitialAd();
        return;
    }
    // One flag per show, touched only on the frame loop: a reward the network reports twice, or
    // late, still pays once.
    auto paid = std::make_shared<bool>(false);
    uint64_t session = session_;
    // The callback outlives this call, so it shares ownership of the flag. Each show makes its own
    // flag, so a late repeat from one show cannot block the reward of the next.
    _rewardedInterstitialAd->Show([session, paid](platform::AdReward reward) {
        OnFrameLoop(session, [paid, reward = std::move(reward)](ManagerAds&) {
            if (*paid) return;
            *paid = true;
            Log::Info(fmt::format("Rewarded interstitial ad rewarded the user. Type: {}, amount: {}.",
                                  reward.type, reward.amount));
            OnUserEarnedReward.Raise();
        });
    });
}

// Raised whether or not a reward was earned, so listeners must pay out on OnUserEarnedReward and
// not on this.
void ManagerAds::Ad_OnAdFullScreenContentClosed() {
    OnAdClosed.Raise();
}

// Asking has a side effect: with no ad held, it requests one and answers false. An ad that is held
// but cannot be shown also gives false, without a new request; ShowRewardedInterstitialAd replaces
// that one.
bool ManagerAds::CanShowRewardedAd() {
    if (_rewardedInterstitialAd) return _rewardedInterstitialAd->CanShowAd();
    LoadRewardedInterstitialAd();
    return false;
}

void ManagerAds::LogAnalytics(const std::string& /*_scene*/) {}

void ManagerAds::Register() {
    platform::TypeRegistry::Register<ManagerAds>("ManagerAds")
        .Statics(&Instance, &OnUserEarnedReward, &OnAdClosed, &idApp, &idInterstital, &idBanner, &idRewarded);
    // Start-up hooks are process-wide: registered once.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    platform::StartupHooks::BeforeFirstScene(&ManagerAds::Preload);
}
