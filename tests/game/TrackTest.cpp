// Road sections through the real templates: coin layout, length, hiding and showing again, power-up
// drops and what is left of them behind a long run, spinning coins, and a road that a careful player can
// always get through at top speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/flow/Controller.h"
#include "game/pickups/OnBonusCoin.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/state/StaticParams.h"
#include "game/track/BonusPosition.h"
#include "game/track/OnBonusGlobal.h"
#include "game/track/Track.h"
#include "game/track/TrackBonusController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// These double as folder names under "Sections/", so a new road needs both the folder and an entry
// here.
const char* const kRoads[] = {"City", "Village", "Hutor"};
// Template names under "RoadElements/", and also the names the drop test expects to count, so they
// must match the templates exactly.
const char* const kPowerUps[] = {"Bomb", "Magnet", "Shield", "Turbo", "ScoreX2", "CoinsX2"};
// Lane centres in x, in order across the road: the fairness test takes index l - 1 and l + 1 as
// the neighbours of lane l.
constexpr float kLanes[] = {-1.4f, 0.0f, 1.4f};

GameOptions RealTemplates() {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    return options;
}

// What the loading routine hands the sections: the candy and power-up templates on the run state, and
// optionally a game controller to collect the drops (never activated: only its fields are used).
StaticParams* PrepareRunState(bool withController = true) {
    SceneObject* go = Objects::Create("GameController");
    auto* params = go->AddBehaviour<StaticParams>();
    // The folder is filtered by behaviour, so a template without OnBonusCoin never becomes a coin
    // source.
    for (SceneObject* t : Resources::Get().LoadAllTemplates("RoadElements/Candies/"))
        if (t->GetBehaviour<OnBonusCoin>()) params->srcCoins.emplace_back(t);
    for (const char* name : kPowerUps)
        params->list_Bonuses.emplace_back(Resources::Get().LoadTemplate(std::string("RoadElements/") + name));
    if (withController) {
        SceneObject* holder = Objects::Create("ControllerHolder");
        // Switched off before the behaviour is added, so the controller is never attached to an
        // active object. Tests then reach its list of drops through the static instance.
        holder->SetActive(false);
        Controller::instance = holder->AddBehaviour<Controller>();
    }
    return params;
}

// Returns the templates of one road that carry a Track; anything else stored in the folder is
// passed over.
std::vector<SceneObject*> SectionTemplates(const char* road) {
    std::vector<SceneObject*> out;
    for (SceneObject* t : Resources::Get().LoadAllTemplates(std::string("Sections/") + road))
        if (t->GetBehaviour<Track>()) out.push_back(t);
    return out;
}

Track* Spawn(const SceneObject& section) {
    return Objects::Instantiate(section)->GetBehaviour<Track>();
}

// Gives null when no template is found at the path, so a wrong path shows up as a failed assertion
// in the tests that check the result.
Track* Spawn(const std::string& path) {
    SceneObject* t = Resources::Get().LoadTemplate(path);
    return t ? Spawn(*t) : nullptr;
}

// Adds the object itself before its descendants, depth first, so a search through Parts can also
// match the root.
void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* c : o.Children())
        Collect(*c, out);
}

std::vector<SceneObject*> Parts(SceneObject& root) {
    std::vector<SceneObject*> out;
    Collect(root, out);
    return out;
}

std::vector<SceneObject*> Tagged(Track& track, const char* tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* p : Parts(track.Object()))
        if (p->CompareTag(tag)) out.push_back(p);
    return out;
}

// Turns "Sweet(Clone)" into "Sweet". A name without the suffix comes back whole, because find then
// returns npos and substr takes the rest of the string.
std::string TemplateName(const SceneObject& copy) {
    std::string name = copy.Name();
    return name.substr(0, name.find("(Clone)"));
}

// A row of a section: obstacles whose z ranges touch, and what each lane asks of the runner there.
enum class Lane { Free, Jump, Roll, Blocked };
struct Row {
    float lo = 0, hi = 0;  // world z
    Lane lanes[3] = {Lane::Free, Lane::Free, Lane::Free};
};
constexpr float kRowGap = 25;

std::vector<Bounds> ObstacleBounds(Track& track) {
    std::vector<Bounds> out;
    for (SceneObject* o : Tagged(track, "Obstacle"))
        out.push_back(o->GetBehaviour<BoxCollider>()->Bounds());
    std::sort(out.begin(), out.end(), [](const Bounds& a, const Bounds& b) { return a.min.z < b.min.z; });
    return out;
}

std::vector<Row> ReadRows(Track& track) {
    constexpr float kRunnerHalfWidth = 0.35f, kJumpableTop = 1.0f, kRollBottom = 1.0f, kNoJumpTop = 2.4f;
    std::vector<std::vector<Bounds>> groups;
    float rowEnd = -1e9f;
    for (const Bounds& b : ObstacleBounds(track)) {
        if (groups.empty() || b.min.z > rowEnd) groups.emplace_back();
        groups.back().push_back(b);
        rowEnd = std::max(rowEnd, b.max.z);
    }
    std::vector<Row> rows;
    for (const auto& group : groups) {
        Row row{1e9f, -1e9f};
        for (const Bounds& b : group) {
            row.lo = std::min(row.lo, b.min.z);
            row.hi = std::max(row.hi, b.max.z);
        }
        for (int l = 0; l < 3; ++l) {
            bool any = false, jump = true, roll = true;
            for (const Bounds& b : group) {
                if (b.max.x <= kLanes[l] - kRunnerHalfWidth || b.min.x >= kLanes[l] + kRunnerHalfWidth)
                    continue;
                any = true;
                jump = jump && b.min.y <= 0.05f && b.max.y <= kJumpableTop;
                roll = roll && b.min.y >= kRollBottom && b.max.y >= kNoJumpTop;
            }
            row.lanes[l] = !any ? Lane::Free : jump ? Lane::Jump : roll ? Lane::Roll : Lane::Blocked;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(Track, EverySectionOfEveryRoadLoadsAndLaysOutOneCoinPerPlace) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    PrepareRunState();
    ASSERT_GE(Objects::FindOfType<StaticParams>(true)->srcCoins.size(), 2u);
    for (const char* road : kRoads) {
        std::vector<SceneObject*> sections = SectionTemplates(road);
        int starts = 0;
        // The comparison adds 0 or 1, so starts ends as the number of start sections, which must
        // be exactly one for the road.
        for (SceneObject* t : sections)
            starts += t->Name().find("Start") != std::string::npos;
        EXPECT_EQ(starts, 1) << road;
        EXPECT_GE(sections.size(), 7u) << road;
        for (SceneObject* t : sections) {
            SCOPED_TRACE(std::string(road) + "/" + t->Name());
            Track* track = Spawn(*t);
            ASSERT_TRUE(track);
            ASSERT_TRUE(track->currentTerrain);
            // terrainSizeZ is a half length: it is compared with the collider's extent, not its
            // full size. The fairness test relies on this when it works out where a section begins
            // and ends.
            EXPECT_FLOAT_EQ(track->terrainSizeZ,
                            track->currentTerrain->GetBehaviour<BoxCollider>()->Bounds().Extents().z);
            EXPECT_EQ(track->TrackBonusController(), track->Object().GetBehaviour<TrackBonusController>());
            EXPECT_EQ(track->staticParams.Get(), Objects::FindOfType<StaticParams>(true));
            ASSERT_FALSE(track->_bonusPositions.empty());
            // Places and coins are parallel lists, coin i belonging to place i. The sizes have to
            // agree before the loop below may use one index for both.
            ASSERT_EQ(track->BonusesOnTerrain().size(), track->_bonusPositions.size());
            for (size_t i = 0; i < track->_bonusPositions.size(); ++i) {
                SceneObject& place = track->_bonusPositions[i]->Object();
                OnBonusGlobal* coin = track->BonusesOnTerrain()[i].Get();
                ASSERT_TRUE(coin);
                EXPECT_EQ(coin->Object().Parent(), &place);
                EXPECT_LT(glm::distance(coin->Object().Position(), place.Position()), 1e-4f);
                EXPECT_EQ(coin->_parentTrack.Get(), track);
                EXPECT_TRUE(coin->_rotatableObject) << "a candy spins its \"RotatableObj\"";
                EXPECT_TRUE(coin->Object().CompareTag("Coin"));
            }
            for (SceneObject* obstacle : Tagged(*track, "Obstacle")) {
                // Exactly one such behaviour is expected on an obstacle, and it must point back to
                // this copy of the section, since hiding an obstacle puts it on its track's
                // list_hiddenElements.
                auto globals = obstacle->GetBehaviours<OnBonusGlobal>();
                ASSERT_EQ(globals.size(), 1u) << obstacle->Path();
                EXPECT_EQ(globals[0]->_parentTrack.Get(), track);
                EXPECT_TRUE(obstacle->GetBehaviour<BoxCollider>()) << obstacle->Path();
            }
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Coins are pooled over the sections of a road before comparing, so a single section may lack a
// kind. Comparing the sets for equality catches both a kind that is missing and one that is not
// among the templates.
TEST(Track, CoinsComeFromEveryCandyKind) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    StaticParams* params = PrepareRunState();
    std::set<std::string> kinds;
    for (auto& c : params->srcCoins)
        kinds.insert(c->Name());
    for (const char* road : kRoads) {
        std::set<std::string> seen;
        for (SceneObject* t : SectionTemplates(road))
            for (auto& coin : Spawn(*t)->BonusesOnTerrain())
                seen.insert(TemplateName(coin->Object()));
        EXPECT_EQ(seen, kinds) << road;
    }
}

TEST(Track, TerrainLengthIsTheWorldHalfSizeOfTheLastActiveTerrainCollider) {
    // The expected length is collider size times scale, halved: 10 * 1 / 2 = 5, 10 * 3 / 2 = 15,
    // and 40 / 2 = 20 for the second terrain.
    struct Case {
        const char* what;
        float scaleZ;
        bool secondTerrain, secondActive;
        float expected;
    };
    const Case cases[] = {
        {"one terrain", 1, false, false, 5},
        {"a scaled terrain is measured in the world", 3, false, false, 15},
        {"the last of two wins", 1, true, true, 20},
        {"an inactive terrain is not measured", 1, true, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game(RealTemplates());
        ASSERT_TRUE(game.Start("Empty"));
        SceneObject* root = Objects::Create("Section");
        // The section is put together while inactive and switched on after the Track is added, so
        // the Track finds its terrains, tags and scales complete when it measures.
        root->SetActive(false);
        SceneObject* ground = Objects::Create("Ground", root);
        ground->SetTag("Terrain");
        ground->SetLocalScale({1, 1, c.scaleZ});
        ground->AddBehaviour<BoxCollider>()->size = {4, 1, 10};
        if (c.secondTerrain) {
            SceneObject* more = Objects::Create("More", root);
            more->SetTag("Terrain");
            more->AddBehaviour<BoxCollider>()->size = {4, 1, 40};
            // With this one inactive the result has to fall back to the first terrain's 5, which
            // shows that being last in the hierarchy is not enough.
            more->SetActive(c.secondActive);
        }
        Track* track = root->AddBehaviour<Track>();
        root->SetActive(true);
        EXPECT_FLOAT_EQ(track->terrainSizeZ, c.expected);
        EXPECT_TRUE(track->BonusesOnTerrain().empty());
    }
}

TEST(Track, OnlyTheStartSectionKeepsItsPickUpAnimations) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    PrepareRunState();
    for (const char* road : kRoads) {
        for (SceneObject* t : SectionTemplates(road)) {
            Track* track = Spawn(*t);
            // The exact name of the copy decides, so this check depends on each road calling its
            // start template "sectionStart".
            const bool isStart = track->Object().Name() == "sectionStart(Clone)";
            int animated = 0;
            for (const char* tag : {"Coin", "Bonus"})
                for (SceneObject* p : Tagged(*track, tag))
                    if (auto* animator = p->GetBehaviour<Animator>()) {
                        ++animated;
                        EXPECT_EQ(animator->Enabled(), isStart)
                            << road << "/" << t->Name() << " " << p->Path();
                    }
            // Without a count above zero, a section whose coins had lost their animators would
            // pass with nothing compared.
            EXPECT_GT(animated, 0) << road << "/" << t->Name();
        }
    }
    // Guards the name used for isStart: if no copy bore it, the test would have compared against
    // false throughout and never seen the start section's case.
    EXPECT_TRUE(Objects::FindIncludingInactive("sectionStart(Clone)")) << "each road has its start template";
}

TEST(Track, ACollectedCoinAndAClearedObstacleAreBackAfterRecycling) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    PrepareRunState();
    Track* track = Spawn("Sections/City/section01");
    ASSERT_TRUE(track);
    // The track's list is typed for the common behaviour; the cast gives access to
    // defaultPosition, which the checks after recycling need.
    auto* coin = static_cast<OnBonusCoin*>(track->BonusesOnTerrain()[2].Get());
    ASSERT_TRUE(coin);
    SceneObject& place = *coin->Object().Parent();
    SceneObject* obstacle = Tagged(*track, "Obstacle").front();

    // Pulled by a magnet, then collected; the obstacle cleared by a shield.
    coin->Object().SetPosition(coin->Object().Position() + glm::vec3(0.8f, 0.5f, -2));
    // The coin is hidden while displaced by (0.8, 0.5, -2), so ShowHiddenAgain must both switch it
    // on and move it back for the later checks to pass.
    coin->AddToHidden();
    obstacle->GetBehaviour<OnBonusGlobal>()->AddToHidden();
    EXPECT_FALSE(coin->Object().ActiveSelf());
    EXPECT_FALSE(obstacle->ActiveSelf());
    // Coins and obstacles share one list, which is why a single ShowHiddenAgain call can restore
    // the two together.
    EXPECT_EQ(track->list_hiddenElements.size(), 2u);
    game.Step(2);
    EXPECT_FALSE(coin->Object().ActiveSelf()) << "stays hidden until the section comes round";

    track->ShowHiddenAgain();
    EXPECT_TRUE(coin->Object().ActiveInHierarchy());
    EXPECT_TRUE(obstacle->ActiveInHierarchy());
    EXPECT_TRUE(obstacle->GetBehaviour<BoxCollider>()->IsActiveAndEnabled());
    // Compared exactly, not within a tolerance: the stored local position is expected back
    // unchanged. The world distance below then ties it to the coin's place.
    EXPECT_EQ(coin->Object().LocalPosition(), coin->defaultPosition);
    EXPECT_LT(glm::distance(coin->Object().Position(), place.Position()), 1e-4f);
    EXPECT_TRUE(track->list_hiddenElements.empty());

    track->ShowHiddenAgain();  // nothing hidden: nothing changes
    EXPECT_TRUE(coin->Object().ActiveSelf());
}

TEST(Track, ACoinRecordsItsRestingPlaceOnceAtCreation) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    SceneObject* candy = Resources::Get().LoadTemplate("RoadElements/Candies/Sweet");
    SceneObject* holder = Objects::Create("Holder");
    // The holder is active, so the coin records its position during Instantiate, before the next
    // line moves it. The move to (0.5, 1, 2) therefore leaves defaultPosition at zero.
    SceneObject* copy = Objects::Instantiate(*candy, holder);
    copy->SetLocalPosition({0.5f, 1, 2});
    auto* coin = copy->GetBehaviour<OnBonusCoin>();
    EXPECT_EQ(coin->defaultPosition, glm::vec3(0)) << "placed at its parent";

    // Under an inactive holder the recording waits for activation, so a position set in between is
    // the one kept. Code that wants another resting place must set it before the coin first
    // becomes active.
    holder->SetActive(false);
    SceneObject* later = Objects::Instantiate(*candy, holder);
    later->SetLocalPosition({0.5f, 1, 2});
    holder->SetActive(true);
    EXPECT_EQ(later->GetBehaviour<OnBonusCoin>()->defaultPosition, glm::vec3(0.5f, 1, 2));
}

TEST(Track, DropsGiveEveryPowerUpAsAFreeObjectAtTheCoinsPlace) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    PrepareRunState();
    Track* track = Spawn("Sections/Village/section03");
    ASSERT_TRUE(track);
    auto& onScene = Controller::instance->list_BonusesOnScene;
    std::map<std::string, int> kinds;
    // 120 drops over six kinds would average 20 each, so asking for more than 5 of each leaves
    // wide room for chance.
    for (int drop = 0; drop < 120; ++drop) {
        track->DropBonus();
        // The scene list grows by one with each drop, while the hidden list is emptied by
        // ShowHiddenAgain at the end of the round and so holds just the coin replaced this time.
        ASSERT_EQ(onScene.size(), size_t(drop + 1));
        ASSERT_EQ(track->list_hiddenElements.size(), 1u);
        SceneObject* coin = track->list_hiddenElements.back().Get();
        SceneObject* bonus = onScene.back().Get();
        ASSERT_TRUE(coin && bonus);
        EXPECT_FALSE(coin->ActiveSelf());
        // Having no parent is what keeps the drop in place when the section is recycled; as a
        // child it would travel along with the section.
        EXPECT_EQ(bonus->Parent(), nullptr);
        EXPECT_TRUE(bonus->ActiveInHierarchy());
        EXPECT_TRUE(bonus->CompareTag("Bonus"));
        EXPECT_LT(glm::distance(bonus->Position(), coin->Position()), 1e-4f);
        ++kinds[TemplateName(*bonus)];
        track->ShowHiddenAgain();
    }
    // The size must be checked before the loop below, because kinds[name] inserts a zero entry for
    // a name that is absent and would bring the count up to six.
    EXPECT_EQ(kinds.size(), 6u);
    for (const char* name : kPowerUps)
        EXPECT_GT(kinds[name], 5) << name;

    // The section moves on; the drop stays where it was put.
    glm::vec3 where = onScene.back()->Position();
    track->Object().SetPosition({0, 0, -200});
    EXPECT_EQ(onScene.back()->Position(), where);
}

TEST(Track, DropsNeedNoControllerAndNothingHappensOnASectionWithoutCoins) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    // No controller is created here, so the drop has no scene list to join and is looked up by its
    // tag instead.
    PrepareRunState(false);
    Track* track = Spawn("Sections/Hutor/section02");
    track->DropBonus();
    EXPECT_EQ(track->list_hiddenElements.size(), 1u);
    EXPECT_EQ(Objects::FindAllWithTag("Bonus").size(), 1u);

    SceneObject* bare = Objects::Create("Bare");
    // This Track has neither places nor coins. DropBonus must hide nothing and create nothing, so
    // the tag count below stays at the 1 left by the first drop.
    Track* empty = bare->AddBehaviour<Track>();
    empty->DropBonus();
    EXPECT_TRUE(empty->list_hiddenElements.empty());
    EXPECT_EQ(Objects::FindAllWithTag("Bonus").size(), 1u);
    EXPECT_TRUE(game.Errors().empty());
}

namespace {
// Counts the physics steps that really ran, so the expected angle does not depend on an assumed
// step rate.
struct PhysicsStepCounter : platform::Behaviour {
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};
}  // namespace

TEST(Track, CoinsTurnFiveDegreesEveryPhysicsStepHiddenOnesToo) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    PrepareRunState();
    Track* track = Spawn("Sections/City/section02");
    auto* counter = Objects::Create("Counter")->AddBehaviour<PhysicsStepCounter>();
    OnBonusGlobal* shown = track->BonusesOnTerrain()[0].Get();
    OnBonusGlobal* hidden = track->BonusesOnTerrain()[1].Get();
    hidden->AddToHidden();
    // Taken after one coin is hidden and before time advances, so both coins are measured over the
    // same steps as the counter.
    glm::quat before[] = {shown->_rotatableObject->LocalRotation(),
                          hidden->_rotatableObject->LocalRotation()};
    game.StepSeconds(0.25f);
    ASSERT_GT(counter->steps, 5);
    ASSERT_LT(counter->steps, 60);  // under a full turn, so the angle is unambiguous
    // Twelve steps, for example, give 60 degrees about y. Multiplying on the right below applies
    // the turn about the object's own axis.
    glm::quat turn = glm::angleAxis(glm::radians(5.0f * counter->steps), glm::vec3(0, 1, 0));
    OnBonusGlobal* coins[] = {shown, hidden};
    for (int i = 0; i < 2; ++i) {
        glm::quat expected = before[i] * turn;
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows about half a degree; a single missed step of 5 degrees gives about 0.99905 and
        // fails.
        EXPECT_GT(std::abs(glm::dot(coins[i]->_rotatableObject->LocalRotation(), expected)), 0.99999f) << i;
    }
}

// The fairness rules of a section, read from its obstacles' colliders: rows of obstacles (obstacles whose
// z ranges touch) lie at least 25 apart and half that from the section's ends, so that any two sections
// joined keep the gap too; from every lane a row is passed by staying (a jump or a roll at most) or by
// one step into a free lane beside it, never by a lane change and a jump together.
TEST(Track, EverySectionCanBeGotThroughAtTopSpeed) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    PrepareRunState();
    for (const char* road : kRoads) {
        for (SceneObject* t : SectionTemplates(road)) {
            SCOPED_TRACE(std::string(road) + "/" + t->Name());
            Track* track = Spawn(*t);
            const float z0 = track->Object().Position().z, half = track->terrainSizeZ;
            std::vector<Bounds> obstacles = ObstacleBounds(*track);
            if (t->Name().find("Start") != std::string::npos) {
                EXPECT_TRUE(obstacles.empty()) << "the start section is open road";
                continue;
            }
            ASSERT_FALSE(obstacles.empty());
            const std::vector<Row> rows = ReadRows(*track);
            for (size_t r = 0; r < rows.size(); ++r) {
                EXPECT_GE(rows[r].lo - (z0 - half), kRowGap / 2) << "row " << r << " too near the start";
                EXPECT_GE((z0 + half) - rows[r].hi, kRowGap / 2) << "row " << r << " too near the end";
                if (r + 1 < rows.size()) {
                    EXPECT_GE(rows[r + 1].lo - rows[r].hi, kRowGap) << "rows " << r << " and " << r + 1;
                }
                const Lane* lanes = rows[r].lanes;
                for (int l = 0; l < 3; ++l) {
                    bool besideFree =
                        (l > 0 && lanes[l - 1] == Lane::Free) || (l < 2 && lanes[l + 1] == Lane::Free);
                    EXPECT_TRUE(lanes[l] != Lane::Blocked || besideFree) << "row " << r << ", lane " << l;
                }
            }
            // Candies sit where a runner can take them, never inside an obstacle.
            for (auto& coin : track->BonusesOnTerrain()) {
                glm::vec3 centre = coin->_rotatableObject->Position();
                for (const Bounds& b : obstacles)
                    EXPECT_FALSE(b.Expanded(0.3f).Contains(centre)) << coin->Object().Path();
            }
        }
    }
}

// The roads differ in more than their looks: each has at least twelve sections of its own, and no
// section of one road has the rows of obstacles, or the lines of candies, of a section of another road
// or of another section of its own.
TEST(Track, EachRoadHasTwelveSectionsOfItsOwn) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    PrepareRunState();
    std::map<std::string, std::string> rowsSeen, coinsSeen;  // layout -> road/section
    for (const char* road : kRoads) {
        int sections = 0, easy = 0, hard = 0;
        for (SceneObject* t : SectionTemplates(road)) {
            if (t->Name().find("Start") != std::string::npos) continue;
            const std::string where = std::string(road) + "/" + t->Name();
            SCOPED_TRACE(where);
            Track* track = Spawn(*t);
            std::string rows, coins;  // the lanes' answers row by row, wherever the rows lie
            const std::vector<Row> read = ReadRows(*track);
            for (const Row& row : read) {
                for (Lane l : row.lanes)
                    rows += "-JRB"[static_cast<int>(l)];
                rows += " ";
            }
            for (auto& coin : track->BonusesOnTerrain()) {
                glm::vec3 p = coin->Object().Position() - track->Object().Position();
                coins += fmt::format("{:.1f},{:.1f} ", p.x, p.z);
            }
            ++sections;
            easy += read.size() == 1;
            hard += read.size() == 2;
            auto [r, newRows] = rowsSeen.emplace(rows, where);
            EXPECT_TRUE(newRows) << "the same rows as " << r->second << ": " << rows;
            auto [c, newCoins] = coinsSeen.emplace(coins, where);
            EXPECT_TRUE(newCoins) << "the same candies as " << c->second;
            Objects::Destroy(&track->Object());
        }
        EXPECT_GE(sections, 12) << road;
        EXPECT_GE(easy, 1) << road << ": a section with one row to breathe";
        EXPECT_GE(hard, 6) << road << ": sections with two rows";
    }
}

TEST(Track, PowerUpsLeftFarBehindGoAtTheNextDropAndTheOnesAheadStay) {
    GameHarness game(RealTemplates());
    ASSERT_TRUE(game.Start("Empty"));
    PrepareRunState();
    SceneObject* holder = Objects::Create("RunnerHolder");
    // The runner stays inactive throughout; the test moves it by setting its holder's position.
    holder->SetActive(false);
    StaticParams::player = holder->AddBehaviour<PlayerMoveVer3>();
    Track* track = Spawn("Sections/City/section02");
    ASSERT_TRUE(track);
    auto& onScene = Controller::instance->list_BonusesOnScene;
    track->DropBonus();
    track->ShowHiddenAgain();
    ASSERT_EQ(onScene.size(), 1u);
    // Held as an ObjectRef because the object is expected to be destroyed: the reference then
    // reads as null, where a plain pointer would dangle.
    ObjectRef first = onScene[0];

    // A long run: the runner far down the road, the section recycled ahead of it again and again.
    for (int lap = 1; lap <= 50; ++lap) {
        // On lap 2 the runner is at 2000 while the drop from lap 1 lies near 1100, some 900
        // behind, and the section waits at 2100 for the new drop.
        holder->SetPosition({0, 0, 1000.0f * lap});
        track->Object().SetPosition({0, 0, 1000.0f * lap + 100});
        track->DropBonus();
        track->ShowHiddenAgain();
        game.Step();
        // Two is the ceiling whatever the lap, so the list cannot grow with the length of the run.
        ASSERT_LE(onScene.size(), 2u) << "lap " << lap;
    }
    EXPECT_EQ(first.Get(), nullptr) << "the first drop, left behind, is gone";
    ASSERT_FALSE(onScene.empty());
    EXPECT_NE(onScene.back().Get(), nullptr) << "the drop ahead stays";

    // One ahead of the runner is never taken away, however many drops follow.
    holder->SetPosition({0, 0, 0});
    // The runner is back at 0 and the section still at 50100, so this drop is far ahead. Distance
    // alone must not remove it during the five drops that follow.
    ObjectRef ahead = onScene.back();
    for (int drop = 0; drop < 5; ++drop) {
        track->DropBonus();
        track->ShowHiddenAgain();
    }
    game.Step();
    EXPECT_NE(ahead.Get(), nullptr);
}
