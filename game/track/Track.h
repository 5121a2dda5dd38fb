// A road section: a stretch of terrain with obstacles, coin places and scenery. At creation it measures
// itself and fills its coin places with candies; collected coins and cleared obstacles stay hidden until
// the run loop recycles the section, and every third recycled section trades a coin for a power-up.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class BonusPosition;
class OnBonusGlobal;
class StaticParams;
class TrackBonusController;

class Track : public platform::Behaviour {
  public:
    static void Register();

    platform::ObjectRef currentTerrain;
    platform::Ref<::TrackBonusController> _trackCoinsController;
    std::vector<platform::Ref<BonusPosition>> _bonusPositions;
    std::vector<platform::Ref<OnBonusGlobal>> list_goBonusesOnTerrain;
    std::vector<platform::ObjectRef> list_hiddenElements;
    float terrainSizeZ = 0;  // half the terrain's length along world z
    platform::Ref<StaticParams> staticParams;

    ::TrackBonusController* TrackBonusController() const;
    const std::vector<platform::Ref<OnBonusGlobal>>& BonusesOnTerrain() const {
        return list_goBonusesOnTerrain;
    }

    void OnCreate() override;

    void ShowHiddenAgain();
    void DropBonus();
    void AddToHidden(platform::SceneObject* go);

  private:
    void Assemble();
    void MeasureTerrain();
    void PlaceCoins();
    void PrepareParts();
    StaticParams* Params();
};
