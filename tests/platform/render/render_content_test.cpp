/*
 * Checks what content files turn into, without drawing a picture: scenes are loaded into a
 * headless run, and their components, materials and registrations with the scene's RenderScene are
 * read back. Loading reports failure as an optional text, where nullopt means success, so a test
 * asserts on that before it looks up objects. Materials are shared through one library, while
 * renderers change copies of their own; the tests tell the two apart by name, colour and address.
 */
#include "HeadlessRender.h"

#include "platform/data/ContentLibrary.h"
#include "platform/render/Fog.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MobilePostProcessing.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Sky.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(RenderContentTest, AuthoredComponentsKeepTheirFieldsInAHeadlessRun) {
    HeadlessRender run;
    ASSERT_EQ(run.Load("Components"), std::nullopt);
    // A few frames pass before the fields are read, so a value that a component changes while
    // starting or updating would show up below.
    run.Step(3);

    auto* ball = run.Object("/Ball").GetComponent<MeshRenderer>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->mesh, Mesh::Builtin("Sphere"));
    ASSERT_TRUE(ball->SharedMaterial());
    EXPECT_EQ(ball->SharedMaterial()->Name(), "Ball");
    // GetMaterial hands out the renderer's own copy, told from the shared material by the suffix
    // on its name.
    EXPECT_EQ(ball->GetMaterial().Name(), "Ball (Instance)");
    EXPECT_FALSE(ball->castShadows);
    EXPECT_TRUE(ball->receiveShadows);

    auto* lamp = run.Object("/Lamp").GetComponent<Light>();
    EXPECT_EQ(lamp->lightType, LightType::Point);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas between the braces.
    EXPECT_EQ(lamp->color, (Rgba{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(lamp->intensity, 2);
    EXPECT_FLOAT_EQ(lamp->range, 6);

    SceneObject& effects = run.Object("/Effects");
    EXPECT_FLOAT_EQ(effects.GetComponent<Blur>()->blurSize, 7);
    EXPECT_EQ(effects.GetComponent<Blur>()->iterations, 3);
    EXPECT_FLOAT_EQ(effects.GetComponent<Bloom>()->intensity, 1.5f);
    EXPECT_TRUE(effects.GetComponent<MobilePostProcessing>()->BloomEnabled());
    EXPECT_FLOAT_EQ(effects.GetComponent<MobilePostProcessing>()->settings.vignette, 0.5f);
    EXPECT_FLOAT_EQ(effects.GetComponent<Sky>()->cloudCover, 0.8f);
    EXPECT_FLOAT_EQ(effects.GetComponent<Fog>()->end, 50);

    auto* sparks = run.Object("/Sparks").GetComponent<ParticleSystem>();
    EXPECT_EQ(sparks->shape, ParticleShape::Sphere);
    EXPECT_FALSE(sparks->IsPlaying()) << "not played on awake";
    // The size is asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(sparks->emission.bursts.size(), 1u);
    EXPECT_EQ(sparks->emission.bursts[0].count, 7);

    auto* trail = run.Object("/Trail").GetComponent<TrailRenderer>();
    EXPECT_EQ(trail->blend, BlendMode::Additive);
    EXPECT_EQ(trail->StartColor(), (Rgba{1, 0, 0, 0.25f}));

    // What the renderer would draw is registered with the scene's render scene.
    const RenderScene* drawables = RenderScene::Of(run.GetScene());
    ASSERT_NE(drawables, nullptr);
    // /Ball and /Plate each carry a mesh renderer, which accounts for the two.
    EXPECT_EQ(drawables->renderers.Items().size(), 2u);
    EXPECT_EQ(drawables->lights.Items().size(), 1u);
    EXPECT_EQ(drawables->particles.Items().size(), 1u);
    EXPECT_EQ(drawables->trails.Items().size(), 1u);
}

// A refusal has to lead to the mistake: the file first, then the object, component and field, or
// for a material file the field alone, and last what was wrong.
TEST(RenderContentTest, ContentThatDoesNotFitIsRefusedWithItsPlace) {
    struct Case {
        const char* scene;
        const char* message;
    };
    // The first message stops at an opening bracket, so the text that follows it is left free.
    for (const Case& c : {
             Case{"MissingMaterial", "scenes/MissingMaterial.json: /Thing MeshRenderer.material: no material \"Missing\" ("},
             Case{"UnknownMesh",
                  "scenes/UnknownMesh.json: /Thing MeshRenderer.mesh: no mesh \"Cone\" (the meshes are Cube, Sphere, Cylinder, Capsule, "
                  "Plane, Torus, Quad)"},
             Case{"BrokenMaterial", "materials/Broken.json: Material.roughness: expected a number, got \"shiny\""},
         }) {
        SCOPED_TRACE(c.scene);
        HeadlessRender run;
        const auto error = run.Load(c.scene);
        ASSERT_TRUE(error.has_value());
        // Searching for the message inside the error allows more text around it; a mismatch prints
        // the whole error.
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
}

TEST(RenderContentTest, EveryRendererDrawsWithItsOwnNamedCopy) {
    HeadlessRender run;
    ASSERT_EQ(run.Load("Components"), std::nullopt);
    auto& ball = *run.Object("/Ball").GetComponent<MeshRenderer>();
    auto& plate = *run.Object("/Plate").GetComponent<MeshRenderer>();
    Material& shared = run.GetEngine().Content().Shared<MaterialLibrary>().Get("Ball");
    // Taken by value: a reference would follow a change to the shared material, and the comparison
    // below would then hold whatever happened.
    const Rgba original = shared.color;

    // Writing through GetMaterial must reach this renderer's copy only, neither the library's
    // material nor the copy that the plate draws with.
    ball.GetMaterial().color = {0, 0, 1, 1};
    EXPECT_EQ(shared.color, original) << "the shared material keeps its look";
    EXPECT_EQ(plate.GetMaterial().color, original) << "other renderers keep theirs";

    Material& floor = run.GetEngine().Content().Shared<MaterialLibrary>().Get("Floor");
    // A new shared material replaces the blue copy made above, so the name and colour must now
    // come from Floor, again through a copy at another address.
    ball.SetMaterial(floor);
    EXPECT_EQ(ball.GetMaterial().Name(), "Floor (Instance)");
    EXPECT_EQ(ball.GetMaterial().color, floor.color);
    EXPECT_NE(&ball.GetMaterial(), &floor);
    Material* own = &ball.GetMaterial();
    // Treated like a shared material, the copy would be copied once more, giving a new address and
    // possibly a second suffix on the name. Address and name together rule that out.
    ball.SetMaterial(*own);
    EXPECT_EQ(&ball.GetMaterial(), own) << "giving a renderer its own copy changes nothing";
    EXPECT_EQ(ball.GetMaterial().Name(), "Floor (Instance)");
}

TEST(RenderContentTest, MaterialFilesReadEveryField) {
    HeadlessRender run;
    // No scene is loaded here; the material is asked for by name directly from the library.
    Material& checker = run.GetEngine().Content().Shared<MaterialLibrary>().Get("Checker");
    EXPECT_EQ(checker.Name(), "Checker");
    EXPECT_EQ(checker.texture.pattern, TexturePattern::Checker);
    EXPECT_EQ(checker.texture.cells, 2);
    EXPECT_TRUE(checker.worldMapping);
    EXPECT_EQ(checker.tiling, Vec2(0.5f, 0.5f));
    EXPECT_EQ(run.GetEngine().Content().Shared<MaterialLibrary>().Get("FloorMobile").shader, ShaderFamily::Mobile);
    EXPECT_FALSE(checker.IsTransparent());

    // TryGet returns its error and must leave the pointer null. The text shows that the name
    // itself is refused, rather than a file being reported as not found.
    Material* missing = nullptr;
    const auto error = run.GetEngine().Content().Shared<MaterialLibrary>().TryGet("../Ball", &missing);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(error->find("is not a material name"), std::string::npos);
}

TEST(RenderContentTest, ShippedMaterialsAllLoad) {
    TypeRegistry types;
    RegisterRenderTypes(types);
    // This library is built over the source tree's assets folder instead of coming from a run's
    // engine, so it needs a type registry of its own, filled beforehand.
    ContentLibrary content(std::string(RK_SOURCE_DIR) + "/assets", types);
    for (const char* name :
         {"Floor", "FloorMobile", "Wall", "WallMobile", "Ball", "BallMobile", "Metal", "Gold", "Glow", "Stone", "Wood", "Glass", "Grass"}) {
        SCOPED_TRACE(name);
        Material* m = nullptr;
        // An expectation that fails does not end the loop, so one run reports every material that
        // does not load.
        EXPECT_EQ(content.Shared<MaterialLibrary>().TryGet(name, &m), std::nullopt);
    }
}

TEST(RenderContentTest, RenderersLeaveTheRenderSceneWhenDisabledOrDestroyed) {
    HeadlessRender run;
    SceneObject& a = run.Create("A");
    auto& renderer = a.AddComponent<MeshRenderer>();
    renderer.mesh = Mesh::Builtin("Cube");
    auto& light = a.AddComponent<Light>();
    // Kept as a reference for the whole test, so each check sees the lists as they are at that
    // moment.
    const RenderScene& drawables = *RenderScene::Of(run.GetScene());
    EXPECT_EQ(drawables.renderers.Items().size(), 1u);
    // There is no step between a switch and its check: enabling and activating must take effect on
    // the lists at once.
    renderer.SetEnabled(false);
    EXPECT_TRUE(drawables.renderers.Items().empty());
    renderer.SetEnabled(true);
    // The renderer is itself enabled again here, so it is the inactive object alone that takes it
    // and the light out.
    a.SetActive(false);
    EXPECT_TRUE(drawables.renderers.Items().empty());
    EXPECT_TRUE(drawables.lights.Items().empty());
    a.SetActive(true);
    EXPECT_EQ(drawables.lights.Items().size(), 1u);
    run.GetScene().Destroy(light);
    // Unlike disabling, the destruction is checked after a step has passed. The renderer on the
    // same object must stay registered.
    run.Step();
    EXPECT_TRUE(drawables.lights.Items().empty());
    EXPECT_EQ(drawables.renderers.Items().size(), 1u);
}

TEST(RenderContentTest, HeadlessModuleDrawsNothingAndKeepsGoing) {
    HeadlessRender run;
    ASSERT_EQ(run.Load("RenderFixture"), std::nullopt);
    run.Render().SetKeepFrames(true);
    // The screenshot is due at the first frame and five are stepped, so it stays undone for lack
    // of a picture and not because its turn has not come.
    run.Render().ScheduleScreenshot("unused.png", 1);
    run.Step(5);
    EXPECT_FALSE(run.Render().HasWindow());
    EXPECT_TRUE(run.Render().LastFrame().Empty());
    EXPECT_FALSE(run.Render().ScreenshotDone());
    EXPECT_EQ(run.Render().Stats().drawCalls, 0);
}

} // namespace
} // namespace rk::test
