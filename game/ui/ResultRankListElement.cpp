// Ranking row texts and the player's blue.
#include "ui/ResultRankListElement.h"

#include <cstdio>
#include <string>

#include "engine/core/scene/GameObject.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

void ResultRankListElement::Initialize(int r, const InGameCharaData& inGameCharaData) {
    rank = r;
    if (UiText* t = rankText.get()) t->text = std::to_string(r) + "位";
    if (UiText* t = nameText.get()) t->text = inGameCharaData.CharaName();
    if (!inGameCharaData.IsPlayer()) return;
    if (UiImage* bg = bgImage.get()) bg->color = Color{0, 0, 1, bg->color.a};
    // White type stays readable on the blue row.
    if (UiText* t = rankText.get()) t->color = Color::White();
    if (UiText* t = nameText.get()) t->color = Color::White();
}

GameObject* ResultRankListElement::BuildTemplate(Transform* parent) {
    auto* root = UiBuilder::Node("ResultRankListElement", parent, {0, 0}, {580, ROW_HEIGHT - 4});
    auto* row = root->AddComponent<ResultRankListElement>();
    auto* bg = root->AddComponent<UiImage>();
    bg->sprite = "panel";
    bg->cornerRadius = 12;
    bg->color = Color::FromRgb(0xECEFF1);
    bg->raycastTarget = false;
    row->bgImage = bg;
    auto* rank = UiBuilder::Label("RankText", &root->transform(), {-220, 0}, {120, 36}, "", 28);
    rank->bold = true;
    row->rankText = rank;
    auto* name = UiBuilder::Label("NameText", &root->transform(), {60, 0}, {400, 36}, "", 28);
    name->alignment = TextAlign::Left;
    row->nameText = name;
    return root;
}

}  // namespace Skirmora
