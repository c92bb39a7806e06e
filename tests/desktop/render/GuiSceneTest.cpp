// The 3D pass seen through the core's camera: a box where the camera projects it, overlays, the blink,
// chromatic aberration, and no GL errors on the way.
#include <cstdlib>
#include <memory>

#include "desktop/support/GuiFixture.h"
#include "engine/core/anim/Animator.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/render/PostProcessVolume.h"
#include "engine/core/scene/Camera.h"
#include "engine/core/scene/GameObject.h"

using namespace eng;
using testing_support::Rgb;

namespace {
class GuiScene : public testing_support::GuiTest {
protected:
    Camera* MakeCamera(Vec3 position, Vec3 target) {
        auto* go = GameObject::Create("Camera");
        go->transform().SetPosition(position);
        go->transform().LookAt(target);
        auto* camera = go->AddComponent<Camera>();
        camera->fieldOfView = 50;
        return camera;
    }
    MeshRenderer* MakeMesh(const MeshData& data, Vec3 position,
                           std::vector<std::shared_ptr<Material>> materials) {
        auto* go = GameObject::Create("Mesh");
        go->transform().SetPosition(position);
        auto* meshRenderer = go->AddComponent<MeshRenderer>();
        meshRenderer->mesh = std::make_shared<MeshData>(data);
        meshRenderer->SetMaterials(std::move(materials));
        return meshRenderer;
    }
    static std::shared_ptr<Material> Solid(unsigned rgb) {
        return std::make_shared<Material>(Material::Solid("solid", Color::FromRgb(rgb)));
    }
    static std::shared_ptr<Material> Flat(unsigned rgb, float alpha = 1.0f) {
        auto m = std::make_shared<Material>(Material::Overlay("flat", Color::FromRgb(rgb, alpha)));
        return m;
    }
};
}  // namespace

TEST_F(GuiScene, BoxShowsWhereTheCameraProjectsIt) {
    Camera* camera = MakeCamera({0, 5, -8}, {0, 0, 0});
    MakeMesh(MeshFactory::Box({1, 1, 1}), {1.5f, 0, 0}, {Solid(0xE53935)});
    Draw();
    EXPECT_EQ(DrainGlErrors(), "");
    const Rgb box = AtScreen(Vec2(camera->WorldToScreenPoint({1.5f, 0, 0})));
    EXPECT_GT(box.r, 150);
    EXPECT_LT(box.g, 100);
    EXPECT_LT(box.b, 100);
    // Where nothing stands the sky shows: blue above red.
    const Rgb empty = AtScreen(Vec2(camera->WorldToScreenPoint({-1.5f, 0, 0})));
    EXPECT_GT(empty.b, empty.r + 30);
}

TEST_F(GuiScene, OverlayMaterialIsDrawnOnTheSameTriangles) {
    Camera* camera = MakeCamera({0, 5, -8}, {0, 0, 0});
    MeshRenderer* covered =
        MakeMesh(MeshFactory::Box({1, 1, 1}), {-1.5f, 0, 0}, {Solid(0xE53935), Flat(0x1E40FF)});
    MakeMesh(MeshFactory::Box({1, 1, 1}), {1.5f, 0, 0}, {Solid(0xE53935), Flat(0x1E40FF, 0.5f)});
    Draw();
    const Rgb full = AtScreen(Vec2(camera->WorldToScreenPoint({-1.5f, 0, 0})));
    const Rgb half = AtScreen(Vec2(camera->WorldToScreenPoint({1.5f, 0, 0})));
    EXPECT_GT(full.b, 200);
    EXPECT_LT(full.r, 60);
    EXPECT_GT(half.b, 90) << "the half-transparent overlay shows the surface through it";
    EXPECT_GT(half.r, 70);
    // Taking the overlay away again leaves the plain surface.
    covered->SetMaterials({Solid(0xE53935)});
    Draw();
    EXPECT_LT(AtScreen(Vec2(camera->WorldToScreenPoint({-1.5f, 0, 0}))).b, 100);
}

TEST_F(GuiScene, BlinkWeightClosesTheEyes) {
    Camera* camera = MakeCamera({0, 0, 4}, {0, 0, 0});
    MeshRenderer* eyes = MakeMesh(MeshFactory::Eyes(0.5f, 1.5f), {0, 0, 0}, {Solid(0xFFFFFF)});
    // Near the top of the left eye: dark while open, sky once flattened.
    const Vec3 upper(-0.75f, 0.45f, 0.2f);
    Draw();
    const Rgb open = AtScreen(Vec2(camera->WorldToScreenPoint(upper)));
    eyes->SetBlendShapeWeight(0, 100);
    Draw();
    const Rgb shut = AtScreen(Vec2(camera->WorldToScreenPoint(upper)));
    EXPECT_LT(open.r + open.g + open.b, 200);
    EXPECT_GT(shut.b, 180);
    EXPECT_EQ(DrainGlErrors(), "");
}

TEST_F(GuiScene, ChromaticAberrationPartsRedAndBlueTowardTheEdges) {
    Camera* camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    camera->clearsColor = false;
    auto white = Flat(0xFFFFFF);
    MakeMesh(MeshFactory::Box({1.2f, 1.2f, 0.1f}), {-1.6f, 2.2f, 0}, {white});
    auto* volume = GameObject::Create("Volume")->AddComponent<PostProcessVolume>();
    Draw();  // sets the screen size the projection below uses
    const Vec2 centre(camera->WorldToScreenPoint({-1.6f, 2.2f, 0}));
    ASSERT_GT(centre.y, 0.0f);
    ASSERT_LT(centre.y, static_cast<float>(viewport.height));
    // The widest gap between red and blue along the row through the box.
    auto widestSplit = [&] {
        int widest = 0;
        for (int x = 0; x < viewport.width; ++x) {
            const Rgb c = AtScreen({static_cast<float>(x), centre.y});
            widest = std::max(widest, std::abs(c.r - c.b));
        }
        return widest;
    };
    const int plain = widestSplit();
    volume->profile->chromaticAberration = {true, 1.0f};
    Draw();
    const int split = widestSplit();
    EXPECT_EQ(DrainGlErrors(), "");
    EXPECT_LT(plain, 40);
    EXPECT_GT(split, 80);
    // The middle of the screen does not move.
    const Rgb middle =
        AtScreen({static_cast<float>(viewport.width) / 2, static_cast<float>(viewport.height) / 2});
    EXPECT_LT(std::abs(middle.r - 20) + std::abs(middle.b - 41), 12);
}
