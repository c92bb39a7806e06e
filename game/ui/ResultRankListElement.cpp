// Ranking row texts, the player's blue, the row's height and when it slides in.
#include "ui/ResultRankListElement.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiRect.h"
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

void ResultRankListElement::Fit(float height, float delay) {
    constexpr float GAP = 4;
    if (UiRect* r = gameObject().GetComponent<UiRect>()) r->sizeDelta = {r->sizeDelta.x, height - GAP};
    // 28 at the tightest 40-unit row, up to 34 in a roomy one.
    const float font = std::clamp(28.0f + (height - ROW_HEIGHT) * 0.3f, 28.0f, 34.0f);
    for (UiText* t : {rankText.get(), nameText.get()})
        if (t) t->fontSize = font;
    // Starting the slide before its beginning holds the row out of sight for `delay`.
    if (Animator* a = slideAnimator.get()) {
        const float length = a->GetCurrentAnimatorStateInfo(0).length;
        if (length > 0) a->Play("Show", 0, -delay / length);
    }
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
    row->slideAnimator = UiBuilder::Animate(root, "anim/ResultRow.json");
    return root;
}

}  // namespace Skirmora
