// The run state every behaviour reaches without a reference, and the loaded candy and power-up
// templates. Sits on the game controller's object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

class PlayerMoveVer3;

class StaticParams : public platform::Behaviour {
  public:
    static inline bool isGameOver = true;
    static inline platform::Ref<PlayerMoveVer3> player;
    static inline bool isSound = true;
    static inline int32_t coinsMultiplyer = 1;
    static inline int32_t scoreMultiplyer = 1;
    static inline int32_t scoreInMemory = 0;
    static inline float score = 0;
    static inline float speedMultiplyer = 1;

    // Power-up templates in load order (Bomb, Magnet, Shield, Turbo, ScoreX2, CoinsX2), and the candies.
    std::vector<platform::ObjectRef> list_Bonuses;
    std::vector<platform::ObjectRef> srcCoins;

    // Screen fades: in from black, or out to black and then to another scene.
    static platform::Routine AutoFade(float speed);
    static platform::Routine AutoFade(std::string scene, bool needAds);

    static void Register();
};
