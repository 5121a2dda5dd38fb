#include "game/shops/Promo.h"

#include <algorithm>
#include <limits>
#include "game/state/Money.h"

#include "game/shops/PromoApp.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"

using platform::StoredValues;

namespace {
constexpr float kInstallCheckSeconds = 1;
}

void Promo::OnCreate() {
    // Has to happen before the first frame, because StateKey contains bundleID and a later change
    // would read another key.
    bundleID = PromoApp::BundleOrDefault(bundleID);
}

void Promo::OnFirstFrame() {
    // Runs before the state is read below, so a reward paid now already reads as kRewarded and
    // hides the button.
    CheckIsNeedGiveReward();
    if (auto* button = Object().GetBehaviour<platform::Button>())
        button->onClick.Connect(this, &Promo::OpenStore);
    int32_t state = StoredValues::GetInt(StateKey());
    if (state == kRewarded || IsAppInstalled(bundleID))
        Object().SetActive(false);
    else
        StartRoutine(CheckAppInstall());
    platform::Log::Info("{} = {}", StateKey(), state);
}

void Promo::OnFrame() {
    // A developer's shortcut: it would hand out coins at every press, so players never have it.
    if (platform::Input::KeyPressed(platform::Key::Q) &&
        platform::BuildSettings::GetBool(platform::settings::kDebugKeys, false))
        GiveReward();
}

bool Promo::IsAppInstalled(const std::string& bundle) const {
    return PromoApp::IsInstalled(bundle);
}

void Promo::CheckIsNeedGiveReward() {
    if (StoredValues::GetInt(StateKey()) == kRewardDue) GiveReward();
}

void Promo::GiveReward() {
    AddMoney(rewardedValue);
    // Stored with each payout, so the next start finds nothing due.
    StoredValues::SetInt(StateKey(), kRewarded);
}

void Promo::OpenStore() {
    // The reward is for a visit to the store page: a link that never opened earns nothing.
    if (PromoApp::OpenStore(bundleID)) StoredValues::SetInt(StateKey(), kRewardDue);
}

platform::Routine Promo::CheckAppInstall() {
    // Asks once a second until the app appears; nothing is awaited after the loop, so hiding and
    // paying happen in one go.
    while (!IsAppInstalled(bundleID))
        co_await platform::WaitSeconds(kInstallCheckSeconds);
    Object().SetActive(false);
    StoredValues::SetInt(StateKey(), kRewarded);
    GiveReward();
}

void Promo::Register() {
    platform::TypeRegistry::Register<Promo>("Promo")
        .Field("bundleID", &Promo::bundleID)
        .Field("rewardedValue", &Promo::rewardedValue);
}
