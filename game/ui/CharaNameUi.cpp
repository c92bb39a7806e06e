// Name label colours, the edge-marker rules and the arrow's aim.
#include "ui/CharaNameUi.h"

#include <algorithm>
#include <cmath>

#include "match/GameConfig.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

void CharaNameUi::Initialize(const InGameCharaData& inGameCharaData) {
    const Color c = GameConfig::Instance().GetCharaNameColorById(inGameCharaData.Id());
    if (UiImage* arrow = arrowImage.get()) {
        arrowImageTr = arrow->gameObject().GetComponent<UiRect>();
        arrow->color = c;
    }
    if (UiText* text = charaNameText.get()) {
        text->text = inGameCharaData.CharaName();
        text->color = c;
        text->outlineColor = Color::White();
        text->outlineWidth = 3;
    }
}

void CharaNameUi::SetArrowEnabled(bool isEnabled) {
    if (UiImage* arrow = arrowImage.get()) arrow->gameObject().SetActive(isEnabled);
}

void CharaNameUi::UpdateArrow(Vec2 direction) {
    UiRect* tr = arrowImageTr.get();
    if (!tr) return;
    tr->anchoredPosition = {direction.x * 115.0f, direction.y * 30.0f};
    const float degrees = std::atan2(direction.y, direction.x) * 57.29578f + 90.0f;
    tr->transform().SetLocalRotation(QuatFromEulerDegrees(0, 0, degrees));
}

CharaNameUi::Placement CharaNameUi::Place(Vec2 p, float depth, Vec2 holderSize, bool isPlayer, bool isAlive) {
    Placement out;
    // The player's label stays in play after the player's death; a dead opponent's waits out of sight.
    if (!isPlayer && !isAlive) {
        out.position = {PARKED, PARKED};
        return out;
    }
    const float w = holderSize.x, h = holderSize.y;
    Vec2 q{p.x, p.y + LABEL_OFFSET_Y};
    if (depth < 0) {
        // Behind the camera the projection is mirrored, so the arrow keeps its last aim.
        out.arrow = Placement::Arrow::Show;
        out.position = {q.x, -h / 2};
        return out;
    }
    const bool inside = std::abs(q.x) < w / 2 && std::abs(q.y) < h / 2;
    out.arrow = inside ? Placement::Arrow::Hide : Placement::Arrow::Show;
    if (!inside) {
        out.aimArrow = true;
        const float length = std::sqrt(q.x * q.x + q.y * q.y);
        out.direction = length > 0 ? q / length : Vec2(0, 0);
    }
    q.x = std::clamp(q.x, HalfWidth - w / 2, w / 2 - HalfWidth);
    q.y = std::clamp(q.y, HalfHeight - h / 2, h / 2 - HalfHeight);
    out.position = q;
    return out;
}

GameObject* CharaNameUi::BuildTemplate(Transform* parent) {
    auto* root = UiBuilder::Node("CharaNameUi", parent, {0, 0}, {Width, Height});
    auto* ui = root->AddComponent<CharaNameUi>();
    auto* arrow =
        UiBuilder::Image("ArrowImage", &root->transform(), {0, -30}, {44, 44}, "arrow", Color::White());
    arrow->raycastTarget = false;
    arrow->gameObject().SetActive(false);
    ui->arrowImage = arrow;
    auto* name = UiBuilder::Label("CharaNameText", &root->transform(), {0, 0}, {Width, 60}, "", 30);
    name->bold = true;
    ui->charaNameText = name;
    return root;
}

}  // namespace Skirmora
