#include "game/ui/PowerUpHud.h"

#include <algorithm>

#include "game/effects/PowerUps.h"
#include "game/pickups/OnBonusBomb.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

static_assert(int(PowerUpHud::kKinds) == int(kPowerUpKinds) && int(PowerUpHud::coinsX2) == int(kCoinsX2));

void PowerUpHud::OnCreate() {
    for (int k = 0; k < kKinds; ++k) {
        platform::SceneObject* tile = Object().FindChild(kPowerUps[size_t(k)].hudTile);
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
    if (kind < 0 || kind >= kKinds) return -1;
    if (kind == bomb) return bombLeft_ > 0 ? bombLeft_ : -1;
    return kPowerUps[size_t(kind)].timeLeft();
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
            // Forgotten while hidden, so the effect's next run is measured against its own time
            // and not an earlier, longer one.
            tile.full = 0;
            continue;
        }
        if (!o->ActiveSelf()) o->SetActive(true);
        // A first reading of 8 fills the bar, 6 later gives 0.75, and a rise to 10 makes 10 the
        // new full. The 0.001 floor avoids dividing by zero when an effect is first seen at 0.
        tile.full = std::max({tile.full, left, 0.001f});
        if (platform::Image* fill = tile.fill.Get()) fill->fillAmount = left / tile.full;
        if (auto* rect = o->GetBehaviour<platform::UIRect>()) {
            // Counts shown tiles only: with magnet and turbo running and a spacing of 72, they sit
            // at 0 and 72.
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
