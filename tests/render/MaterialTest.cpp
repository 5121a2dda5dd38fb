/*
 * Checks that renderers share one material until one of them is recoloured, which gives that
 * renderer its own copy and leaves the shared one as it was. Materials come from files, from scene
 * settings or from code, and the tests compare pointers to tell sharing from copying. The
 * parameterised tests at the end load broken materials and scenes, and look in the engine's log
 * for the file, the place in it and what was expected there.
 */
#include <gtest/gtest.h>

#include "RenderTestEngine.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

const Color kRed(1, 0, 0, 1);

TEST(Material, LoadsFromFileAndIsSharedByRenderers) {
    render_test::RenderEngine t;
    ASSERT_TRUE(t.engine.Start("View"));
    // The scene is already running, so this must return the very object its renderers hold; the
    // pointer comparisons below depend on that.
    Material* red = Resources::Get().Load<Material>("Materials/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Name(), "Red");
    EXPECT_EQ(red->Shader(), "Standard");
    EXPECT_EQ(red->GetColor(), kRed);
    EXPECT_FLOAT_EQ(red->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(red->Texture(), "Pictures/Brick");
    EXPECT_EQ(red->GetColor("_EmissionColor"), Color::White()) << "absent colours read white";

    auto* a = Objects::Find("CubeA")->GetBehaviour<MeshRenderer>();
    auto* b = Objects::Find("CubeB")->GetBehaviour<MeshRenderer>();
    EXPECT_EQ(a->SharedMaterial(), red);
    EXPECT_EQ(b->DrawnMaterials()[0], red);
    EXPECT_FALSE(a->HasOwnMaterials());
}

TEST(Material, RecolouringARendererLeavesTheSharedMaterialAlone) {
    render_test::RenderEngine t;
    ASSERT_TRUE(t.engine.Start("View"));
    Material* red = Resources::Get().Load<Material>("Materials/Red");
    auto* a = Objects::Find("CubeA")->GetBehaviour<MeshRenderer>();
    auto* b = Objects::Find("CubeB")->GetBehaviour<MeshRenderer>();

    // This is the moment CubeA parts from the shared material. From here it draws its copy, while
    // red and CubeB must stay as they were.
    a->SetColor(Color(0, 1, 0));
    EXPECT_EQ(a->GetColor(), Color(0, 1, 0));
    EXPECT_EQ(a->DrawnMaterials()[0]->GetColor(), Color(0, 1, 0));
    EXPECT_TRUE(a->Material()->IsInstance());
    EXPECT_EQ(a->Material()->Name(), "Red (Instance)");
    EXPECT_EQ(a->Material()->Texture(), "Pictures/Brick") << "the copy keeps the rest of the material";
    EXPECT_EQ(red->GetColor(), kRed);
    EXPECT_EQ(b->GetColor(), kRed);
    EXPECT_EQ(b->DrawnMaterials()[0], red);

    // Changing a shader through Materials() is private to the renderer too.
    a->Materials()[0]->SetShader("Unlit");
    EXPECT_EQ(red->Shader(), "Standard");

    // A copy of the object carries the recoloured material as its own, independent copy.
    SceneObject* clone = Objects::Instantiate(a->Object());
    auto* c = clone->GetBehaviour<MeshRenderer>();
    // The clone starts with the changed colour, not the file's red, and recolouring it must not
    // reach back to the object it was copied from.
    EXPECT_EQ(c->GetColor(), Color(0, 1, 0));
    c->SetColor(Color(1, 1, 0));
    EXPECT_EQ(a->GetColor(), Color(0, 1, 0));
    EXPECT_NE(c->Material(), a->Material());

    // Going back to shared materials drops the renderer's own copies.
    a->SetSharedMaterial(red);
    // The green is gone with the copy: the colour is read from the shared material again.
    EXPECT_EQ(a->GetColor(), kRed);
    EXPECT_FALSE(a->HasOwnMaterials());
}

TEST(Material, ColourSettingTintsOnlyItsRenderer) {
    render_test::RenderEngine t;
    ASSERT_TRUE(t.engine.Start("View"));
    auto* tinted = Objects::Find("Tinted")->GetBehaviour<MeshRenderer>();
    // No code has recoloured this renderer; its own material comes from loading the scene alone.
    EXPECT_TRUE(tinted->HasOwnMaterials());
    EXPECT_EQ(tinted->DrawnMaterials()[0]->GetColor(), Color(0, 0, 1));
    EXPECT_EQ(Resources::Get().Load<Material>("Materials/Red")->GetColor(), kRed);
    EXPECT_FALSE(tinted->castShadows);
    EXPECT_EQ(tinted->Primitive(), PrimitiveType::Sphere);
}

TEST(Material, RendererWithoutMaterialsGetsADefaultCopyWhenRecoloured) {
    render_test::RenderEngine t;
    auto* r = t.engine.CreateObject("Plain")->AddBehaviour<MeshRenderer>();
    EXPECT_TRUE(r->DrawnMaterials().empty());
    // There is no material to copy here, so setting a colour has to create one, and it takes the
    // Standard shader.
    r->SetColor(Color(0.5f, 0.5f, 0.5f));
    ASSERT_EQ(r->DrawnMaterials().size(), 1u);
    EXPECT_EQ(r->GetColor(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(r->Material()->Shader(), "Standard");

    // Materials made in code are shared like loaded ones.
    Material shared("Unlit");
    shared.SetColor(kRed);
    auto* x = t.engine.CreateObject("X")->AddBehaviour<MeshRenderer>();
    auto* y = t.engine.CreateObject("Y")->AddBehaviour<MeshRenderer>();
    x->SetSharedMaterial(&shared);
    y->SetSharedMaterial(&shared);
    // Only x moves to a copy. y still points to the shared material, so a change written straight
    // through would show in both checks below.
    x->SetColor(Color::Black());
    EXPECT_EQ(shared.GetColor(), kRed);
    EXPECT_EQ(y->GetColor(), kRed);
}

// file is the name without its extension, path the text that locates the error in the log, and
// expectation the part that says what was wanted.
struct BadMaterial {
    const char* file;
    const char* path;
    const char* expectation;
};

class BadMaterials : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(BadMaterials, FailWithFilePathAndExpectation) {
    render_test::RenderEngine t;
    const BadMaterial& c = GetParam();
    // A broken file gives null rather than a half-filled material, and the reason is found only in
    // the log.
    EXPECT_EQ(Resources::Get().Load<Material>(std::string("Materials/Bad/") + c.file), nullptr);
    std::string log = t.AllLog();
    EXPECT_NE(log.find(std::string(c.file) + ".mat"), std::string::npos) << log;
    EXPECT_NE(log.find(c.path), std::string::npos) << log;
    EXPECT_NE(log.find(c.expectation), std::string::npos) << log;
}

// Places are written as JSON pointers, which count from zero: /color/1 is the second component.
// The colon in front makes sure the pointer is matched from its start. The syntax error has no
// pointer, as a file that does not parse has no elements to point at.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMaterials,
    ::testing::Values(BadMaterial{"Syntax", "Syntax.mat: not valid JSON", "parse error"},
                      BadMaterial{"Colour", ": /color/1: ", "expected a number"},
                      BadMaterial{"Float", ": /floats/_Glossiness: ", "expected a number"},
                      BadMaterial{"Key", ": /colour: ", "expected shader, color, colors, floats or texture"},
                      BadMaterial{"Shader", ": /shader: ", "expected a shader name"}));

struct BadScene {
    const char* scene;
    const char* path;
    const char* expectation;
};

class BadSettings : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSettings, SceneFailsToLoadSayingWhere) {
    render_test::RenderEngine t;
    const BadScene& c = GetParam();
    // One bad setting is enough to make the whole scene fail to start.
    EXPECT_FALSE(t.engine.Start(c.scene));
    std::string log = t.AllLog();
    // File and place are searched for as one string, so the log must give them together and in
    // this order.
    EXPECT_NE(log.find(std::string(c.scene) + ".json: " + c.path), std::string::npos) << log;
    EXPECT_NE(log.find(c.expectation), std::string::npos) << log;
}

// Each zero is an index: the first material of the first behaviour of the first object. The
// missing material must be named, and the bad shadow setting must list the values allowed.
INSTANTIATE_TEST_SUITE_P(Scenes, BadSettings,
                         ::testing::Values(BadScene{"BadMaterialRef",
                                                    "/objects/0/behaviours/0/settings/materials/0",
                                                    "\"Materials/Missing.mat\""},
                                           BadScene{"BadLight", "/objects/0/behaviours/0/settings/shadows",
                                                    "expected one of \"none\", \"hard\", \"soft\""}));

}  // namespace
