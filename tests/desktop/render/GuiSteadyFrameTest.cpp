// Once a scene has been drawn, drawing it again (in one go or in two halves) allocates nothing: meshes,
// overlays, particles, shadows, panels and texts all reuse what the first frames set up.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include "desktop/support/GuiFixture.h"
#include "engine/core/render/BlobShadow.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/scene/Camera.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// AddressSanitizer brings its own allocator; counting then stays off and the test says so.
#ifndef __SANITIZE_ADDRESS__
namespace {
// Kept out of line, so the compiler does not pair a visible free() with operator new.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// Counts this program's C++ allocations while a test asks for it.
void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
#endif

using namespace eng;

namespace {
class GuiSteadyFrame : public testing_support::GuiTest {};
}  // namespace

TEST_F(GuiSteadyFrame, DrawingAgainAllocatesNothing) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#endif
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0, 8, -8});
    cameraObject->transform().LookAt({0, 0, 0});
    cameraObject->AddComponent<Camera>();
    auto tile = std::make_shared<MeshData>(MeshFactory::HexPrism(1, 0.5f));
    auto sand = std::make_shared<Material>(Material::Solid("tile", Color::FromRgb(0xF4E3C1)));
    auto caution = std::make_shared<Material>(Material::Overlay("caution", Color::FromRgb(0xFF5A3C, 0.55f)));
    auto glass = std::make_shared<Material>(Material::Overlay("glass", Color::FromRgb(0x88CCFF, 0.4f)));
    for (int i = 0; i < 20; ++i) {
        auto* go = GameObject::Create("Tile");
        go->transform().SetPosition(
            {static_cast<float>(i % 5) * 2 - 4, 0, static_cast<float>(i / 5) * 2 - 3});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = tile;
        r->SetMaterials(i % 3 == 0 ? std::vector{sand, caution} : std::vector{i % 4 == 0 ? glass : sand});
        go->AddComponent<BlobShadow>();
    }
    ParticleSettings sparks;
    sparks.rateOverTime = 60;
    GameObject::Create("Sparks")->AddComponent<ParticleSystem>(sparks);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>()->Stretch();
    auto* panel = GameObject::Create("Panel", &canvas->transform());
    panel->AddComponent<UiRect>()->At({0, -400}, {600, 300});
    panel->AddComponent<UiImage>()->sprite = "panel";
    auto* label = GameObject::Create("Label", &canvas->transform());
    label->AddComponent<UiRect>()->At({0, 500}, {700, 100});
    auto* text = label->AddComponent<UiText>();
    text->text = "残り時間 00:37 — Ready?";
    text->outlineWidth = 3;
    text->outlineColor = Color::FromRgb(0x263238);

    int w = 0, h = 0;
    window.DrawableSize(w, h);
    for (int i = 0; i < 5; ++i) {
        testing_support::StepFrames(1);
        renderer.Draw(w, h);
    }
    // In one go, and in two halves with the swap in between as the window loop draws on a software
    // rasteriser.
    int swaps = 0;
    const std::function<void()> swap = [&swaps] { ++swaps; };
    long during = 0;
    for (int i = 0; i < 10; ++i) {
        testing_support::StepFrames(1);  // the particles move on, outside the count
        gAllocations = 0;
        gCounting = true;
        if (i % 2 == 0) {
            renderer.Draw(w, h);
        } else {
            renderer.Draw(w, h, true, swap);
            renderer.FinishInterface();
        }
        gCounting = false;
        during += gAllocations;
    }
    EXPECT_EQ(swaps, 5);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(DrainGlErrors(), "");
}
