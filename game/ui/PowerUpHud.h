// The HUD's row of running power-ups: one tile per effect on the runner (bomb, magnet, shield, turbo,
// score ×2, coins ×2), each with a bar that drains with the time it has left, packed from the left in
// the order they are listed. Sits on the row object; the tiles are its children named "PowerUp" plus
// the kind, each with a "Bar/Fill" image.
#pragma once

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Image;
}

class PowerUpHud : public platform::Behaviour {
  public:
    enum Kind { bomb = 0, magnet, shield, turbo, scoreX2, coinsX2, kKinds };
    static constexpr float kBombShown = 1.2f;  // the bomb has no duration: its tile flashes this long

    float spacing = 72;  // canvas units from one tile to the next

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // Seconds left of the effect, or a negative value when it is not running.
    static float TimeLeft(Kind kind);
    bool TileShown(Kind kind) const;

    static void Register();

  private:
    void BombWentOff() { bombLeft_ = kBombShown; }

    struct Tile {
        platform::ObjectRef object;
        platform::Ref<platform::Image> fill;
        float full = 0;  // the longest time left seen since it appeared: what a full bar stands for
    };
    std::array<Tile, kKinds> tiles_;
    static inline float bombLeft_ = -1;
};
