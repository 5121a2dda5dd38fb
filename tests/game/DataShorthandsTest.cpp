// The short forms of data files with the engine's real rectangle and renderer: on a copy of a template
// they change the copy's own, and a bad one fails with the file, the place in it and its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/DataFile.h"
#include "platform/core/DataFileWriter.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UIRect.h"
#include "tests/game/GameHarness.h"

namespace fs = std::filesystem;
using platform::SceneObject;
using testing_support::GameHarness;

namespace {

class ShortForms : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sprintway-shortforms-" + std::to_string(testing_support::ProcessId()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A template file of that text, loaded against the game's resources.
    SceneObject* Load(const std::string& name, const std::string& json, std::string& error) {
        fs::path file = dir_ / (name + ".json");
        std::ofstream(file) << json;
        error.clear();
        return platform::DataFile::LoadTemplate(game_.engine, file, error);
    }

    GameHarness game_;
    fs::path dir_;
};

}  // namespace

TEST_F(ShortForms, OnACopyTheyChangeTheCopysOwnRectangleAndRenderer) {
    std::string error;
    SceneObject* tile =
        Load("Tile", R"({"template": "UI/Game/PowerUpTile", "name": "Tile", "rect": "stretch"})", error);
    ASSERT_NE(tile, nullptr) << error;
    auto& r = platform::UIRect::Of(*tile);
    EXPECT_EQ(r.anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(r.anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(r.anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(r.sizeDelta, glm::vec2(0, 0));
    EXPECT_EQ(r.pivot, glm::vec2(0, 1)) << "the template's pivot is kept";

    SceneObject* drop =
        Load("Drop", R"({"template": "RoadElements/Candies/Drop", "name": "Drop", "children": [
        {"name": "RotatableObj", "children": [
          {"name": "Body", "mesh": {"shape": "cone", "material": "Materials/Road/CandyWhite", "castShadows": false}}]}]})",
             error);
    ASSERT_NE(drop, nullptr) << error;
    SceneObject* body = drop->FindChild("RotatableObj/Body");
    ASSERT_NE(body, nullptr);
    auto meshes = body->GetBehaviours<platform::MeshRenderer>();
    ASSERT_EQ(meshes.size(), 1u) << "the copy's renderer changed, none added";
    EXPECT_EQ(meshes[0]->MeshName(), "cone");
    ASSERT_EQ(meshes[0]->SharedMaterials().size(), 1u);
    EXPECT_EQ(meshes[0]->SharedMaterials()[0]->Path(), "Materials/Road/CandyWhite");
    EXPECT_FALSE(meshes[0]->castShadows);
    EXPECT_TRUE(meshes[0]->receiveShadows) << "what the form does not name is the copy's";

    SceneObject* plain =
        Load("Plain", R"({"name": "Plain", "mesh": {}, "behaviours": [{"type": "BoxCollider"}]})", error);
    ASSERT_NE(plain, nullptr) << error;
    ASSERT_EQ(plain->Behaviours().size(), 2u);
    EXPECT_EQ(plain->Behaviours()[0]->TypeName(), "MeshRenderer") << "the mesh comes first, as written long";
    EXPECT_EQ(plain->GetBehaviour<platform::MeshRenderer>()->MeshName(), "box");
}

TEST_F(ShortForms, ABadOneFailsWithTheFileThePlaceAndTheLine) {
    struct Case {
        const char* child;
        const char* where;
        const char* expected;
    };
    const Case cases[] = {
        {R"("rect": "strech")", "/children/1/rect", "\"stretch\" or an object"},
        {R"("rect": 5)", "/children/1/rect", "anchorMin"},
        {R"("mesh": "box")", "/children/1/mesh", "a mesh: {\"shape\""},
        {R"("mesh": {"shape": 3})", "/children/1/mesh/shape", "a mesh shape (string)"},
        {R"("mesh": {"colour": "#FFFFFF"})", "/children/1/mesh/colour", "a mesh: {\"shape\""},
        {R"("mesh": {"material": 5})", "/children/1/mesh/material", "a material path (string)"},
        {R"("mesh": {"material": "Materials/Road/Nowhere"})", "/children/1/mesh/material/0",
         "an existing resource \"Materials/Road/Nowhere"},
        {R"("mesh": {"material": "Materials/Road/CandyWhite", "materials": []})",
         "/children/1/mesh/materials", "either \"material\" or \"materials\""},
        {R"("mesh": {"castShadows": "no"})", "/children/1/mesh/castShadows", "true or false"},
        {R"("position": [1, 2])", "/children/1/position", "an array of 3 numbers"},  // as any bad field
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.child);
        std::string error;
        // In the layout, the bad node on a line of its own.
        std::string json = platform::DataFileWriter::Write(nlohmann::json::parse(
            std::string(R"({"name": "Bad", "children": [{"name": "First"}, {"name": "Child", )") + c.child +
            "}]}"));
        SceneObject* o = Load("Bad", json, error);
        EXPECT_EQ(o, nullptr);
        EXPECT_NE(error.find((dir_ / "Bad.json").string() + ": " + c.where + ": expected"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("(line 3)"), std::string::npos) << error << "\nin\n" << json;
    }
}
