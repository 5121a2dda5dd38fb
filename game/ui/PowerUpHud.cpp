#include "game/ui/PowerUpHud.h"

#include <algorithm>

#include "game/effects/MagnetController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/OnPlayerTurbo.h"
#include "game/pickups/OnBonusBomb.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace {

constexpr const char* kTileNames[] = {"PowerUpBomb",  "PowerUpMagnet",  "PowerUpShield",
                                      "PowerUpTurbo", "PowerUpScoreX2", "PowerUpCoinsX2"};

}  // namespace

void PowerUpHud::OnCreate() {
    for (int k = 0; k < kKinds; ++k) {
        platform::SceneObject* tile = Object().FindChild(kTileNames[k]);
        if (!tile) continue;
        tiles_[size_t(k)].object = tile;
        if (platform::SceneObject* fill = tile->FindChild("Bar/Fill"))
            tiles_[size_t(k)].fill = fill->GetBehaviour<platform::Image>();
        tile->SetActive(false);
    }
}

void PowerUpHud::OnEnable() {
    OnBonusBomb::OnGoOff.Connect(this, &PowerUpHud::BombWentOff);
}

void PowerUpHud::OnDisable() {
    OnBonusBomb::OnGoOff.Disconnect(this, &PowerUpHud::BombWentOff);
}

float PowerUpHud::TimeLeft(Kind kind) {
    PlayerMoveVer3* runner = StaticParams::player.Get();
    switch (kind) {
        case bomb:
            return bombLeft_ > 0 ? bombLeft_ : -1;
        case magnet:
            return MagnetController::playerHaveMagnet ? std::max(MagnetController::magmetTimer, 0.0f) : -1;
        case shield:
            if (auto* s = runner ? runner->Object().GetBehaviour<OnPlayerShield>() : nullptr)
                return std::max(s->time, 0.0f);
            return -1;
        case turbo:
            // Its slow-down still protects the runner: the tile stays, with an empty bar.
            if (auto* t = runner ? runner->Object().GetBehaviour<OnPlayerTurbo>() : nullptr)
                return std::max(t->time, 0.0f);
            return -1;
        case scoreX2:
            return runner && runner->Object().GetBehaviour<OnPlayerScoreX2>()
                       ? std::max(OnPlayerScoreX2::time, 0.0f)
                       : -1;
        case coinsX2:
            return runner && runner->Object().GetBehaviour<OnPlayerCoinsX2>()
                       ? std::max(OnPlayerCoinsX2::time, 0.0f)
                       : -1;
        case kKinds:
            break;
    }
    return -1;
}

bool PowerUpHud::TileShown(Kind kind) const {
    const platform::ObjectRef& o = tiles_[size_t(kind)].object;
    return o && o->ActiveSelf();
}

void PowerUpHud::OnFrame() {
    if (bombLeft_ > 0) bombLeft_ -= platform::Time::DeltaTime();
    int shown = 0;
    for (int k = 0; k < kKinds; ++k) {
        Tile& tile = tiles_[size_t(k)];
        platform::SceneObject* o = tile.object.Get();
        if (!o) continue;
        const float left = TimeLeft(Kind(k));
        if (left < 0) {
            if (o->ActiveSelf()) o->SetActive(false);
            tile.full = 0;
            continue;
        }
        if (!o->ActiveSelf()) o->SetActive(true);
        tile.full = std::max({tile.full, left, 0.001f});
        if (platform::Image* fill = tile.fill.Get()) fill->fillAmount = left / tile.full;
        if (auto* rect = o->GetBehaviour<platform::UIRect>()) {
            const float x = float(shown) * spacing;
            if (rect->anchoredPosition.x != x) rect->anchoredPosition.x = x;
        }
        ++shown;
    }
}

void PowerUpHud::Register() {
    platform::TypeRegistry::Register<PowerUpHud>("PowerUpHud")
        .Field("spacing", &PowerUpHud::spacing)
        .Statics(&bombLeft_);
}
