// Name label colours, the edge-marker rules and the arrow's aim.
#include "ui/CharaNameUi.h"

#include <algorithm>
#include <cmath>

#include "match/GameConfig.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

namespace {
// Text is not measured headless; a code point of the label's font takes about this share of its size.
constexpr float GLYPH_WIDTH = 0.62f;

int CodePoints(const std::string& text) {
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void CharaNameUi::Initialize(const InGameCharaData& inGameCharaData) {
    const Color c = GameConfig::Instance().GetCharaNameColorById(inGameCharaData.Id());
    isPlayerLabel = inGameCharaData.IsPlayer();
    fullName = inGameCharaData.CharaName();
    shortName = ShortName(fullName);
    const float size = isPlayerLabel ? PLAYER_FONT_SIZE : FONT_SIZE;
    const float width = static_cast<float>(CodePoints(fullName)) * size * GLYPH_WIDTH + 16.0f;
    // The player's pointer hangs below its name.
    fullHalfExtent = {std::min(width, Width) * 0.5f, isPlayerLabel ? 34.0f : 22.0f};
    if (UiImage* arrow = arrowImage.get()) {
        arrowImageTr = arrow->gameObject().GetComponent<UiRect>();
        arrow->color = c;
    }
    if (UiText* text = charaNameText.get()) {
        text->text = fullName;
        text->color = c;
        text->outlineColor = Color::White();
        text->outlineWidth = isPlayerLabel ? 5 : 3;
        text->fontSize = isPlayerLabel ? PLAYER_FONT_SIZE : FONT_SIZE;
    }
    if (UiImage* pointer = pointerImage.get()) {
        pointer->color = c;
        pointer->gameObject().SetActive(isPlayerLabel);
    }
}

void CharaNameUi::SetArrowEnabled(bool isEnabled) {
    if (UiImage* arrow = arrowImage.get()) arrow->gameObject().SetActive(isEnabled);
}

void CharaNameUi::UpdateArrow(Vec2 direction) {
    UiRect* tr = arrowImageTr.get();
    if (!tr) return;
    // Just outside the compact marker, on the side towards the character.
    tr->anchoredPosition = {direction.x * (EDGE_HALF_WIDTH - 14.0f), direction.y * (EDGE_HALF_HEIGHT - 4.0f)};
    const float degrees = std::atan2(direction.y, direction.x) * 57.29578f + 90.0f;
    tr->transform().SetLocalRotation(QuatFromEulerDegrees(0, 0, degrees));
}

void CharaNameUi::SetEdgeMarker(bool isEdge) {
    if (isEdge == isEdgeMarker) return;
    isEdgeMarker = isEdge;
    if (UiText* text = charaNameText.get()) {
        text->text = isEdge ? shortName : fullName;
        text->fontSize = isEdge ? EDGE_FONT_SIZE : (isPlayerLabel ? PLAYER_FONT_SIZE : FONT_SIZE);
    }
    if (UiImage* pointer = pointerImage.get()) pointer->gameObject().SetActive(isPlayerLabel && !isEdge);
}

Vec2 CharaNameUi::HalfExtent() const {
    return isEdgeMarker ? Vec2(EDGE_HALF_WIDTH, EDGE_HALF_HEIGHT) : fullHalfExtent;
}

std::string CharaNameUi::ShortName(const std::string& name, int count) {
    std::size_t end = 0;
    int seen = 0;
    while (end < name.size()) {
        if ((static_cast<unsigned char>(name[end]) & 0xC0) != 0x80 && seen++ == count) break;
        ++end;
    }
    return name.substr(0, end);
}

CharaNameUi::Placement CharaNameUi::Place(Vec2 p, float depth, Vec2 holderSize, bool isPlayer, bool isAlive,
                                          Vec2 half) {
    Placement out;
    // The player's label stays in play after the player's death; a dead opponent's waits out of sight.
    if (!isPlayer && !isAlive) {
        out.position = {PARKED, PARKED};
        return out;
    }
    const float w = holderSize.x, h = holderSize.y;
    const float top = h / 2 - TOP_BAND;
    const auto edgeAt = [&](Vec2 at) {
        return Vec2(std::clamp(at.x, EDGE_HALF_WIDTH - w / 2, w / 2 - EDGE_HALF_WIDTH),
                    std::clamp(at.y, EDGE_HALF_HEIGHT - h / 2, top - EDGE_HALF_HEIGHT));
    };
    out.arrow = Placement::Arrow::Show;
    if (depth < 0) {
        // Behind the camera the projection is mirrored: the marker waits on the bottom edge, pointing down.
        out.edge = true;
        out.aimArrow = true;
        out.direction = {0, -1};
        out.position = edgeAt({p.x, -h / 2});
        return out;
    }
    // Seen when the feet are on screen below the top band (strictly inside, as before).
    const bool inside = std::abs(p.x) < w / 2 && p.y > -h / 2 && p.y < top;
    if (!inside) {
        out.edge = true;
        out.position = edgeAt(p);
        Vec2 toward = p - out.position;
        float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
        // A character just past the edge sits on its marker: point from the middle instead.
        if (length < 1.0f) {
            toward = p;
            length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
        }
        out.aimArrow = length > 0;
        out.direction = length > 0 ? toward / length : Vec2(0, -1);
        return out;
    }
    out.arrow = Placement::Arrow::Hide;
    Vec2 q{p.x, p.y + LABEL_OFFSET_Y};
    // No room above the head under the band: the label goes under the feet instead of onto the fighter.
    if (q.y + half.y > top) q.y = p.y + BELOW_OFFSET_Y;
    q.x = std::clamp(q.x, half.x - w / 2, w / 2 - half.x);
    q.y = std::clamp(q.y, half.y - h / 2, top - half.y);
    out.position = q;
    return out;
}

GameObject* CharaNameUi::BuildTemplate(Transform* parent) {
    auto* root = UiBuilder::Node("CharaNameUi", parent, {0, 0}, {Width, Height});
    auto* ui = root->AddComponent<CharaNameUi>();
    auto* arrow =
        UiBuilder::Image("ArrowImage", &root->transform(), {0, -30}, {40, 40}, "arrow", Color::White());
    arrow->raycastTarget = false;
    arrow->gameObject().SetActive(false);
    ui->arrowImage = arrow;
    // Unturned, the arrow sprite points down: at the player under its name.
    auto* pointer =
        UiBuilder::Image("PointerImage", &root->transform(), {0, -36}, {30, 24}, "arrow", Color::White());
    pointer->raycastTarget = false;
    pointer->gameObject().SetActive(false);
    ui->pointerImage = pointer;
    auto* name = UiBuilder::Label("CharaNameText", &root->transform(), {0, 0}, {Width, 60}, "", FONT_SIZE);
    name->bold = true;
    ui->charaNameText = name;
    return root;
}

}  // namespace Skirmora
