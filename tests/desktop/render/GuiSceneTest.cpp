// The 3D pass seen through the core's camera: a box where the camera projects it, overlays, the blink,
// chromatic aberration, edge smoothing, meshes outside the view left out, coarser levels for small meshes,
// meshes drawn from their GPU copy alone, long and short indices, and no GL errors on the way.
#include <cstdlib>
#include <memory>

#include "desktop/support/GuiFixture.h"
#include "engine/core/anim/Animator.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/render/PostProcessVolume.h"
#include "engine/core/scene/Camera.h"
#include "engine/core/scene/GameObject.h"
#include "engine/desktop/render/GpuMesh.h"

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

TEST_F(GuiScene, SmoothingBlendsEdgesAndLeavesFlatAreasAlone) {
    Camera* camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    // A box turned about the view axis gives long stair-stepped edges against the sky.
    MeshRenderer* box = MakeMesh(MeshFactory::Box({2.0f, 2.0f, 0.2f}), {0, 0, 0}, {Flat(0xE53935)});
    box->transform().SetLocalRotation(glm::angleAxis(glm::radians(20.0f), Vec3(0, 0, 1)));
    renderer.Post().SetAntiAliasing(false);
    Draw();
    const eng::Screenshot sharp = shot;
    renderer.Post().SetAntiAliasing(true);
    Draw();
    EXPECT_EQ(DrainGlErrors(), "");
    ASSERT_EQ(sharp.Pixels().size(), shot.Pixels().size());
    const Vec2 centre(camera->WorldToScreenPoint({0, 0, 0}));
    // Along the row through the box: pixels whose neighbours all match stay exactly as they were; some
    // pixels on the edges take a colour between the box and the sky.
    int flatChanged = 0, edgeBlended = 0;
    const int y = shot.Height() - 1 - (viewport.y + static_cast<int>(centre.y));
    for (int dy = -40; dy <= 40; ++dy) {
        for (int x = viewport.x + 1; x < viewport.x + viewport.width - 1; ++x) {
            const int row = y + dy;
            std::uint8_t before[3], after[3], n[3];
            sharp.Pixel(x, row, before);
            shot.Pixel(x, row, after);
            bool flat = true;
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    sharp.Pixel(x + ox, row + oy, n);
                    for (int c = 0; c < 3; ++c) flat = flat && std::abs(n[c] - before[c]) <= 2;
                }
            const bool same = before[0] == after[0] && before[1] == after[1] && before[2] == after[2];
            if (flat && !same) ++flatChanged;
            if (!flat && !same) ++edgeBlended;
        }
    }
    EXPECT_EQ(flatChanged, 0);
    EXPECT_GT(edgeBlended, 20);
}

TEST_F(GuiScene, MeshesOutsideTheViewAreNotDrawn) {
    Camera* camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    const MeshData cube = MeshFactory::Box({1, 1, 1});
    MakeMesh(cube, {0, 0, 0}, {Solid(0x43A047)});     // in view
    MakeMesh(cube, {0, 0, -12}, {Solid(0x43A047)});   // behind the camera
    MakeMesh(cube, {40, 0, 0}, {Solid(0x43A047)});    // far to the side
    MakeMesh(cube, {0, 0, 1200}, {Solid(0x43A047)});  // beyond the far plane
    // Centred off screen but long enough to reach into it: it must still be drawn.
    MakeMesh(MeshFactory::Box({8, 1, 1}), {-5.0f, -1.6f, 0}, {Solid(0x1E88E5)});
    Draw();
    EXPECT_EQ(DrainGlErrors(), "");
    EXPECT_EQ(renderer.Scene().SubmittedMeshes(), 5u);
    EXPECT_EQ(renderer.Scene().CulledMeshes(), 3u);
    EXPECT_EQ(renderer.Scene().CoarserMeshes(), 0u);  // boxes have no coarser levels
    const Vec2 edge(camera->WorldToScreenPoint({-1.2f, -1.6f, 0}));
    ASSERT_GT(edge.x, 0.0f);
    ASSERT_LT(edge.x, static_cast<float>(viewport.width));
    const Rgb blue = AtScreen(edge);
    EXPECT_GT(blue.b, 150);
    EXPECT_LT(blue.r, 100);
}

TEST_F(GuiScene, SmallRoundMeshesDrawCoarserLevelsAndLookTheSame) {
    Camera* camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    // Near: many pixels across, drawn in full; far: a few pixels, drawn through a coarser level.
    MakeMesh(MeshFactory::Sphere(1.0f), {-1.2f, 0, 0}, {Solid(0xE53935)});
    MeshRenderer* far = MakeMesh(MeshFactory::Sphere(0.5f), {6.0f, 0, 74.0f}, {Solid(0x1E88E5)});
    Draw();
    EXPECT_EQ(DrainGlErrors(), "");
    EXPECT_EQ(renderer.Scene().SubmittedMeshes(), 2u);
    EXPECT_EQ(renderer.Scene().CoarserMeshes(), 1u);
    // The coarse sphere still covers its middle and its own outline.
    EXPECT_GT(AtScreen(Vec2(camera->WorldToScreenPoint({6.0f, 0, 74.0f}))).b, 150);
    EXPECT_GT(AtScreen(Vec2(camera->WorldToScreenPoint({-1.2f, 0, 0}))).r, 150);
    // A painted mesh no longer matches its levels and is drawn as it is.
    auto painted = std::make_shared<MeshData>(MeshFactory::Sphere(0.5f));
    painted->SetColor(Color::FromRgb(0x00FF00));
    far->mesh = painted;
    Draw();
    EXPECT_EQ(renderer.Scene().CoarserMeshes(), 0u);
}

TEST_F(GuiScene, ReleasedMeshesDrawFromTheirGpuCopyUntilTheyAreGone) {
    Camera* camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    auto sphere = std::make_shared<MeshData>(MeshFactory::Sphere(1.0f));
    const std::size_t indexCount = sphere->indices.size();
    sphere->AllowRelease();
    auto* go = GameObject::Create("Released");
    auto* meshRenderer = go->AddComponent<MeshRenderer>();
    meshRenderer->mesh = sphere;
    meshRenderer->SetMaterial(Solid(0xE53935));
    for (int frame = 0; frame < 2; ++frame) {  // uploaded and freed, then drawn from the copy alone
        Draw();
        EXPECT_EQ(DrainGlErrors(), "");
        EXPECT_TRUE(sphere->Released());
        EXPECT_TRUE(sphere->vertices.empty());
        EXPECT_GT(AtScreen(Vec2(camera->WorldToScreenPoint({0, 0, 0}))).r, 150) << frame;
    }

    // The cache keeps a freed mesh's copy past any idle time (it could not upload it again) and lets it
    // go with the mesh; a mesh that still has its arrays goes after the idle time as before.
    MeshCache cache;
    auto freed = std::make_shared<MeshData>(MeshFactory::Sphere(0.5f));
    freed->AllowRelease();
    const MeshData kept = MeshFactory::Box({1, 1, 1});
    EXPECT_EQ(cache.Get(*freed, 0).IndexCount(), static_cast<GLsizei>(freed->IndexCount()));
    EXPECT_EQ(cache.Get(kept, 0).IndexCount(), static_cast<GLsizei>(kept.indices.size()));
    EXPECT_TRUE(freed->Released());
    EXPECT_FALSE(kept.Released());
    cache.Collect(10000);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Get(*freed, 10000).IndexCount(), static_cast<GLsizei>(freed->IndexCount()));
    freed.reset();
    cache.Collect(10001);
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(indexCount, sphere->IndexCount());
    EXPECT_EQ(DrainGlErrors(), "");
}

TEST_F(GuiScene, MeshesWithMoreVerticesThanSixteenBitIndicesReachDrawWhole) {
    Camera* camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    // Rows run from the top down, so most of the lower half takes indices past 65535.
    const MeshData sphere = MeshFactory::Sphere(1.2f, 400, 300);
    ASSERT_GT(sphere.vertices.size(), 65536u);
    MakeMesh(sphere, {0, 0, 0}, {Solid(0xE53935)});
    MakeMesh(MeshFactory::Sphere(0.4f), {0, 2.0f, 0}, {Solid(0x1E88E5)});  // few vertices: short indices
    Draw();
    EXPECT_EQ(DrainGlErrors(), "");
    for (const float y : {0.7f, -0.7f}) {
        const Rgb c = AtScreen(Vec2(camera->WorldToScreenPoint({0, y, 0})));
        EXPECT_GT(c.r, c.b + 50) << y;
    }
    const Rgb small = AtScreen(Vec2(camera->WorldToScreenPoint({0, 2.0f, 0})));
    EXPECT_GT(small.b, small.r + 50);
}
