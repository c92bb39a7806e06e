// The UI drawn over the scene: Japanese text, panels with round corners, pressed buttons, and the
// animator's looks applied exactly where the core hit-tests them.
#include <memory>

#include "desktop/support/GuiFixture.h"
#include "engine/core/anim/Animator.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/scene/Camera.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "engine/core/ui/UiScrollRect.h"

using namespace eng;
using testing_support::Rgb;

namespace {
// Each test starts with an empty stretched canvas, adds elements to it, draws through the fixture
// and reads colours back with AtCanvas. Tests that create no camera compare against the dark
// background, so their limits for unlit spots are low.
class GuiUi : public testing_support::GuiTest {
protected:
    // Stays null when the base SetUp skips or fails. Element dereferences it, so it may be called
    // only after SetUp has run to its end.
    GameObject* canvas = nullptr;
    void SetUp() override {
        GuiTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns only from that function, so it has
        // to be checked again here before anything is built.
        if (IsSkipped() || HasFatalFailure()) return;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UiRect>()->Stretch();
    }
    // Position is the offset of the element's centre from the canvas centre, while AtCanvas counts
    // from the bottom-left corner. An element at {0, 0} is therefore read around (375, 667), half
    // of 750 × 1334.
    GameObject* Element(const char* name, Vec2 position, Vec2 size) {
        auto* go = GameObject::Create(name, &canvas->transform());
        go->AddComponent<UiRect>()->At(position, size);
        return go;
    }
    // Pixels of the canvas rectangle brighter than the dark background.
    int BrightPixels(const Rect& r) const {
        int count = 0;
        // Takes one sample per canvas unit, not per window pixel, so the count hardly depends on
        // the window size. The rectangle must lie on the canvas, because AtScreen reports a
        // failure for a point off the screen.
        for (float y = r.y; y < r.y + r.height; y += 1.0f)
            for (float x = r.x; x < r.x + r.width; x += 1.0f) {
                const Rgb c = AtCanvas({x, y});
                // 384 is just over half of the largest sum, 3 × 255 = 765.
                count += c.r + c.g + c.b > 384 ? 1 : 0;
            }
        return count;
    }
};
}  // namespace

TEST_F(GuiUi, JapaneseLabelDrawsItsOwnGlyphs) {
    auto* label = Element("Label", {0, 0}, {600, 120})->AddComponent<UiText>();
    label->fontSize = 80;
    label->text = "日本語";
    // The label's own rectangle in AtCanvas coordinates: 375 - 300 = 75 and 667 - 60 = 607.
    const Rect area{75, 607, 600, 120};
    Draw();
    const int japanese = BrightPixels(area);
    EXPECT_GT(japanese, 1500) << "font " << renderer.Text().Font().path;
    // A font without kanji would show its fallback glyph three times; the glyphs must differ from it.
    const Screenshot withKanji = shot;
    label->text = "???";
    Draw();
    int differing = 0;
    for (std::size_t i = 0; i < shot.Pixels().size(); ++i)
        differing += shot.Pixels()[i] != withKanji.Pixels()[i];
    EXPECT_GT(differing, 1000);
    EXPECT_EQ(DrainGlErrors(), "");
}

// The glyph atlas starts small and grows while a frame draws: the glyphs drawn before the growth, in the
// same frame, and those drawn from the grown atlas the next frame must be the same picture.
TEST_F(GuiUi, TextDrawnAcrossAnAtlasGrowthLooksAsItDoesFromTheGrownAtlas) {
    std::string many;
    for (std::uint32_t k = 0; k < 160; ++k) {
        const std::uint32_t cp = 0x4E00 + 37 * k;  // distinct kanji, three UTF-8 bytes each
        // Three-byte UTF-8 by hand: 0x4E00 becomes E4 B8 80. The last value, 0x4E00 + 37 × 159 =
        // 0x64FB, still fits the three-byte form.
        many += static_cast<char>(0xE0 | (cp >> 12));
        many += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (cp & 0x3F));
    }
    auto* label = Element("Label", {0, 0}, {740, 1300})->AddComponent<UiText>();
    label->fontSize = 80;
    label->text = many;
    label->outlineColor = Color::FromRgb(0x0000FF);
    label->outlineWidth = 4;
    const TextRenderer& text = renderer.Text();
    // The growth can only be seen if no earlier drawing has enlarged the atlas, so the test stops
    // here otherwise.
    ASSERT_EQ(text.AtlasHeight(), TextRenderer::ATLAS_FIRST_HEIGHT);
    const std::size_t resets = text.AtlasResets();
    Draw();
    EXPECT_GT(text.AtlasHeight(), TextRenderer::ATLAS_FIRST_HEIGHT) << text.GlyphCount() << " glyphs";
    EXPECT_EQ(text.AtlasResets(), resets);
    // Two blank pictures would also be equal, so this makes sure text was really drawn before the
    // comparison below.
    EXPECT_GT(BrightPixels({75, 300, 600, 700}), 5000);
    const Screenshot grownWhileDrawing = shot;
    Draw();
    int differing = 0;
    for (std::size_t i = 0; i < shot.Pixels().size(); ++i)
        differing += shot.Pixels()[i] != grownWhileDrawing.Pixels()[i];
    // No tolerance: text and label are unchanged and no frame is stepped between the two draws, so
    // each byte has to match.
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(DrainGlErrors(), "");
}

TEST_F(GuiUi, PanelHasRoundCornersAndPressedButtonsDarken) {
    auto* go = Element("Button", {0, 0}, {400, 200});
    auto* image = go->AddComponent<UiImage>();
    image->sprite = "panel";
    image->cornerRadius = 60;
    image->color = Color::FromRgb(0xFF8A00);
    auto* button = go->AddComponent<UiButton>();
    Draw();
    const Rgb middle = AtCanvas({375, 667});
    EXPECT_GT(middle.r, 230);
    EXPECT_GT(middle.g, 120);
    EXPECT_LT(middle.b, 40);
    // Just inside the rectangle's corner the panel has curved away.
    const Rgb corner = AtCanvas({178, 570});
    EXPECT_LT(corner.r, 100);
    button->pressed = true;
    Draw();
    // Compared with the colour read before the press, so the test does not fix how dark a pressed
    // button must be.
    EXPECT_LT(AtCanvas({375, 667}).r, middle.r - 20);
}

TEST_F(GuiUi, AnimatorLooksScaleAndFadeWhatTheCoreHitTests) {
    auto* go = Element("Panel", {0, 0}, {400, 400});
    auto* image = go->AddComponent<UiImage>();
    image->color = Color::White();
    std::string error;
    auto controller = AnimatorController::Parse(
        R"({"layers":[{"default":"Show","states":[{"name":"Show","length":1,"loop":true,
            "tracks":{"alpha":[[0,0.5],[1,0.5]],"scale":[[0,0.5],[1,0.5]],"offsetX":[[0,100],[1,100]]}}]}]})",
        "test", error);
    ASSERT_TRUE(controller) << error;
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(controller);
    // The fixture's Draw steps no frames, so the animator gets its time here. Both keys of each
    // track hold the same value, so the result does not depend on how far the clip has played.
    testing_support::StepFrames(2);
    const Rect visible = go->GetComponent<UiRect>()->VisibleRect();
    // The scale track halves the 400-unit width. The sample points below are taken from this
    // rectangle, which ties the drawn edges to the core's own.
    ASSERT_NEAR(visible.width, 200, 1e-3);
    Draw();
    const Rgb inside = AtCanvas({visible.x + 6, visible.center().y});
    const Rgb outside = AtCanvas({visible.x - 6, visible.center().y});
    EXPECT_NEAR(inside.g, (255 + 26) / 2, 12) << "half transparent white over the dark bars";
    EXPECT_LT(outside.g, 40);
    EXPECT_LT(AtCanvas({visible.x + visible.width + 6, visible.center().y}).g, 40);
}

TEST_F(GuiUi, AScrollViewClipsWhatItHoldsToItsViewport) {
    // A 200-unit viewport holding a 600-unit white column, scrolled by 100: only the viewport shows white.
    auto* view = Element("List", {0, 0}, {300, 200});
    auto* scroll = view->AddComponent<UiScrollRect>();
    auto* content = GameObject::Create("Content", &view->transform());
    auto* c = content->AddComponent<UiRect>();
    // Anchored to the view's top edge with its pivot at the top, the content takes the view's
    // width and hangs 600 units down, from 767 to 167.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, 600};
    scroll->content = c;
    auto* column = GameObject::Create("Column", &content->transform());
    column->AddComponent<UiRect>()->Stretch();
    column->AddComponent<UiImage>()->color = Color::White();
    // Unscrolled, nothing would reach above the viewport and the check there would prove nothing.
    // Moved up by 100, the column spans 267 to 867, so 550 and 790 would both be white without
    // clipping.
    scroll->ScrollBy(100);
    Draw();
    EXPECT_GT(AtCanvas({375, 667}).g, 230);
    EXPECT_GT(AtCanvas({375, 570}).g, 230) << "just inside the bottom edge";
    EXPECT_LT(AtCanvas({375, 550}).g, 40) << "below the viewport";
    EXPECT_LT(AtCanvas({375, 790}).g, 40) << "above the viewport";
    // Drawing after the view is not clipped.
    auto* after = Element("After", {0, -300}, {100, 100})->AddComponent<UiImage>();
    after->color = Color::White();
    Draw();
    // The new element is centred at 667 - 300 = 367, below the viewport's bottom edge at 567, so a
    // clip left on would hide it.
    EXPECT_GT(AtCanvas({375, 367}).g, 230);
    EXPECT_EQ(DrainGlErrors(), "");
}

TEST_F(GuiUi, FadedOutlinedTextFadesAsOneLayer) {
    auto* go = Element("Label", {0, 0}, {600, 300});
    auto* label = go->AddComponent<UiText>();
    // A solid square gives a flat fill to sample and a straight vertical edge to scan across.
    label->text = "■";
    label->fontSize = 240;
    label->color = Color::White();
    label->outlineColor = Color::FromRgb(0x0000FF);
    label->outlineWidth = 6;
    std::string error;
    auto half = AnimatorController::Parse(
        R"({"layers":[{"default":"Fade","states":[{"name":"Fade","length":1,"loop":true,
            "tracks":{"alpha":[[0,0.5],[1,0.5]]}}]}]})",
        "test", error);
    ASSERT_TRUE(half) << error;
    go->AddComponent<Animator>()->SetController(half);
    testing_support::StepFrames(2);
    Draw();
    const Rgb middle = AtCanvas({375, 667});
    EXPECT_NEAR(middle.r, (255 + 20) / 2, 12);
    // Across the square's right edge: fill, then the outline at half strength, then the background.
    // Where the outline's stroke runs under the fill's edge the blue must not show through the white.
    int outline = 0, showingThrough = 0;
    for (float x = 375; x < 700; x += 0.5f) {
        const Rgb c = AtCanvas({x, 667});
        // Blue at half strength over a background with red 20 leaves red near 10 and blue at least
        // 127, which meets both conditions.
        outline += c.b > c.r + 60 && c.r < 60 ? 1 : 0;
        // If fill and outline were each blended at half strength, their overlap would have red
        // near (255 + 10) / 2 = 132 and blue at least 191, a gap of 59 that this counts.
        showingThrough += c.r > 115 && c.b > c.r + 45 ? 1 : 0;
    }
    // Shows that the scan really crossed the outline; otherwise the zero below would mean nothing.
    EXPECT_GT(outline, 2);
    EXPECT_EQ(showingThrough, 0);
}

TEST_F(GuiUi, FadeOverlayHidesTheSceneOnlyOnceItIsOpaque) {
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0, 0, -5});
    auto* camera = cameraObject->AddComponent<Camera>();
    auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    box->mesh = std::make_shared<MeshData>(MeshFactory::Box({3, 3, 3}));
    box->SetMaterials({std::make_shared<Material>(Material::Overlay("red", Color::FromRgb(0xFF0000)))});
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 1000;
    overlay->AddComponent<UiRect>()->Stretch();
    auto* cover = overlay->AddComponent<UiImage>();
    cover->color = Color::FromRgb(0x2B3A67, 0.5f);
    Draw();
    // Projected after a Draw, which sets the screen size that the projection uses.
    const Vec2 middle(camera->WorldToScreenPoint({0, 0, 0}));
    const Rgb half = AtScreen(middle);
    EXPECT_NEAR(half.r, (255 + 0x2B) / 2, 10) << "the scene shows through a half-faded cover";
    cover->color.a = 1.0f;
    Draw();
    const Rgb covered = AtScreen(middle);
    // The cover's red is 43. At an alpha of 0.98 the red box would still lift it to about 47,
    // outside the tolerance.
    EXPECT_NEAR(covered.r, 0x2B, 3);
    EXPECT_NEAR(covered.b, 0x67, 3);
}
