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

    // The scenes, by the number the game knows them by; each value's name is its scene's name.
    enum class Scenes : int32_t {
        Game_DL = 0,
        Game_match,
        Game_Runner,
        LevelRunnerSelect,
        mainmenu,
        map,
        Preload
    };
    static const char* SceneName(Scenes scene);

    // Screen fades, each a routine for the caller to start on one of its behaviours. The overlay they
    // make takes every touch while it is shown, and goes with its scene. Defined in game/flow/Fades.cpp,
    // beside the interstitial that a fade out may show.
    static platform::SceneObject* CreateFadeCanvas();
    static platform::Routine AutoFade(float speed);                      // in from black
    static platform::Routine AutoFade(std::string scene, bool needAds);  // out to black, then to the scene
    static platform::Routine AutoFade(Scenes scene, bool needAds);
    static platform::Routine AutoFadeOn(float speed);  // out to black, and the overlay taken away

    static void Register();
};
