#include "game/track/Track.h"

#include <glm/gtc/quaternion.hpp>

#include "game/flow/Controller.h"
#include "game/pickups/OnBonusCoin.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/tasks/Task_Crystals.h"
#include "game/track/BonusPosition.h"
#include "game/track/OnBonusGlobal.h"
#include "game/track/TrackBonusController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"

namespace {

// The root and every descendant, parents before children, in child order.
void CollectParts(platform::SceneObject& o, bool includeInactive, std::vector<platform::SceneObject*>& out) {
    // Ends the whole branch: an active child below an inactive parent is left out too. Destroyed
    // objects are skipped even when inactive ones are wanted.
    if (o.IsDestroyed() || (!includeInactive && !o.ActiveSelf())) return;
    out.push_back(&o);
    for (platform::SceneObject* c : o.Children())
        CollectParts(*c, includeInactive, out);
}

std::vector<platform::SceneObject*> ActiveParts(platform::SceneObject& root) {
    std::vector<platform::SceneObject*> parts;
    CollectParts(root, false, parts);
    return parts;
}

}  // namespace

::TrackBonusController* Track::TrackBonusController() const {
    return _trackCoinsController.Get();
}

// The order matters: Assemble finds the places PlaceCoins fills, and PrepareParts comes last so
// that its walk also reaches the new candies, which are children of those places.
void Track::OnCreate() {
    Assemble();
    staticParams = platform::Objects::FindOfType<StaticParams>();
    MeasureTerrain();
    PlaceCoins();
    PrepareParts();
}

// Templates get no steps, so the links a section keeps to its own parts are made on the copy.
void Track::Assemble() {
    // Inside Track the plain name means the member function, so the class needs the leading ::.
    if (!_trackCoinsController) _trackCoinsController = Object().GetBehaviour<::TrackBonusController>();
    // Places already linked are kept, which avoids listing them twice.
    if (!_bonusPositions.empty()) return;
    std::vector<platform::SceneObject*> all;
    CollectParts(Object(), true, all);
    for (platform::SceneObject* part : all)
        if (auto* place = part->GetBehaviour<BonusPosition>()) _bonusPositions.emplace_back(place);
}

void Track::MeasureTerrain() {
    for (platform::SceneObject* part : ActiveParts(Object())) {
        if (!part->CompareTag("Terrain")) continue;
        currentTerrain = part;
        // Extents are half sizes, so a box 40 long gives 20. With several active terrain parts,
        // the last one with a box sets the size.
        if (auto* box = part->GetBehaviour<platform::BoxCollider>()) terrainSizeZ = box->Bounds().Extents().z;
    }
}

void Track::PlaceCoins() {
    StaticParams* params = Params();
    if (!params || params->srcCoins.empty()) return;
    for (auto& placeRef : _bonusPositions) {
        BonusPosition* place = placeRef.Get();
        if (!place) continue;
        int index = platform::Random::Range(0, static_cast<int>(params->srcCoins.size()));
        platform::SceneObject* candy = params->srcCoins[index].Get();
        if (!candy) continue;
        platform::SceneObject* copy = platform::Objects::Instantiate(*candy, place->Object().Position(),
                                                                     glm::quat(1, 0, 0, 0), &place->Object());
        // Candies without this behaviour stay on the road but cannot be chosen by DropBonus.
        if (auto* coin = copy->GetBehaviour<OnBonusGlobal>()) {
            coin->Init(this);
            list_goBonusesOnTerrain.emplace_back(coin);
        }
    }
}

void Track::PrepareParts() {
    // Only the start section, seen up close in the shop, keeps its pick-ups moving.
    const bool isStart = Object().Name() == "sectionStart(Clone)";
    for (platform::SceneObject* part : ActiveParts(Object())) {
        if (part->CompareTag("Bonus") || part->CompareTag("Coin")) {
            if (!isStart)
                if (auto* animator = part->GetBehaviour<platform::Animator>()) animator->SetEnabled(false);
        } else if (part->CompareTag("Obstacle")) {
            // Lets an obstacle be hidden through its section and come back with it, as candies do.
            part->AddBehaviour<OnBonusGlobal>()->Init(this);
        }
    }
}

void Track::AddToHidden(platform::SceneObject* go) {
    if (!go) return;
    list_hiddenElements.emplace_back(go);
    go->SetActive(false);
}

void Track::ShowHiddenAgain() {
    for (auto& hidden : list_hiddenElements) {
        platform::SceneObject* go = hidden.Get();
        if (!go) continue;
        go->SetActive(true);
        // A magnet may have pulled it away from its place.
        if (auto* coin = go->GetBehaviour<OnBonusCoin>()) go->SetLocalPosition(coin->defaultPosition);
    }
    list_hiddenElements.clear();
}

namespace {

// Far enough behind the runner that nothing can turn back for it, and off screen.
constexpr float kPassedBehind = 40;

// A run can last for hours: power-ups left behind (or taken) would otherwise pile up until the next
// run start, each still animated.
void ForgetPassedBonuses(std::vector<platform::ObjectRef>& dropped) {
    PlayerMoveVer3* runner = StaticParams::player.Get();
    // With the runner at z 100 the limit is 60: a bonus at 59 is destroyed, one at 60 stays.
    // Without a runner the limit is so low that in practice only empty references are dropped.
    const float behind = runner ? runner->Object().Position().z - kPassedBehind : -1e30f;
    std::erase_if(dropped, [behind](platform::ObjectRef& ref) {
        platform::SceneObject* bonus = ref.Get();
        if (!bonus) return true;
        if (bonus->Position().z >= behind) return false;
        platform::Objects::Destroy(bonus);
        return true;
    });
}

}  // namespace

void Track::DropBonus() {
    StaticParams* params = Params();
    if (list_goBonusesOnTerrain.empty() || !params || params->list_Bonuses.empty()) return;
    int index = platform::Random::Range(0, static_cast<int>(list_goBonusesOnTerrain.size()));
    OnBonusGlobal* coin = list_goBonusesOnTerrain[index].Get();
    if (!coin) return;
    Task_Crystals* crystals = Task_Crystals::instance.Get();
    // A due crystal takes the power-up's turn. It is not added to list_BonusesOnScene;
    // Task_Crystals keeps it and removes it at game over.
    if (crystals && crystals->sourceCrystal && crystals->IsNeedDropCrystalRightNow()) {
        crystals->goCrystalOnScene = platform::Objects::Instantiate(
            *crystals->sourceCrystal, coin->Object().Position(), glm::quat(1, 0, 0, 0));
        coin->AddToHidden();
        return;
    }
    int kind = platform::Random::Range(0, static_cast<int>(params->list_Bonuses.size()));
    platform::SceneObject* bonus = params->list_Bonuses[kind].Get();
    if (!bonus) return;
    platform::SceneObject* copy =
        platform::Objects::Instantiate(*bonus, coin->Object().Position(), glm::quat(1, 0, 0, 0));
    if (Controller* controller = Controller::instance.Get()) {
        ForgetPassedBonuses(controller->list_BonusesOnScene);
        controller->list_BonusesOnScene.emplace_back(copy);
    }
    coin->AddToHidden();
}

// Sections outlive the scene whose run state they were made with.
StaticParams* Track::Params() {
    // The search can still find nothing, so callers test the result for null.
    if (!staticParams) staticParams = platform::Objects::FindOfType<StaticParams>();
    return staticParams.Get();
}

void Track::Register() {
    platform::TypeRegistry::Register<Track>("Track");
}
