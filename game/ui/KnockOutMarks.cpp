// The pooled "KO!" marks: shown on a knock-out, kept over their spot while they play, then put away.
#include "ui/KnockOutMarks.h"

#include <algorithm>

#include "engine/core/base/Time.h"
#include "ui/CharaNameUi.h"
#include "ui/InGameUi.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

// Reuses a fixed set of marks. Build makes the nodes inactive, Show claims one and stores its
// world point, and Update ages it and projects that point again each frame, so it keeps its spot
// while the view moves. Age alone tells whether a mark is in use: below 0 it is free.
Vec2 KnockOutMarks::Place(Vec2 p, float depth, Vec2 holderSize) {
    const float w = holderSize.x * 0.5f, h = holderSize.y * 0.5f;
    const float top = h - CharaNameUi::TOP_BAND;
    if (depth < 0) p.y = -h;
    // The bounds are inset by half the mark so all of it stays visible: in a holder 1000 wide, x
    // is held to -410..410, so a spot at 600 lands on 410.
    return {std::clamp(p.x, HALF_WIDTH - w, w - HALF_WIDTH),
            std::clamp(p.y, HALF_HEIGHT - h, top - HALF_HEIGHT)};
}

KnockOutMarks* KnockOutMarks::Build(Transform& holder, InGameUi& ui) {
    auto* marks = holder.gameObject().AddComponent<KnockOutMarks>();
    marks->hud = &ui;
    for (int i = 0; i < POOL_SIZE; ++i) {
        GameObject* node = UiBuilder::Node("KnockOutMark" + std::to_string(i), &holder, {0, 0},
                                           {HALF_WIDTH * 2, HALF_HEIGHT * 2});
        Animator* animator = UiBuilder::Animate(node, "anim/KnockOut.json");
        auto* text = UiBuilder::OutlinedLabel("KoText", &node->transform(), {0, 0},
                                              {HALF_WIDTH * 2, HALF_HEIGHT * 2}, "撃破！", 64);
        UiBuilder::Localize(text, "InGame.KnockOut");
        text->bold = true;
        text->color = Color::FromRgb(0xFFE066);
        text->outlineWidth = 6;
        node->SetActive(false);
        marks->marks.push_back({node, node->GetComponent<UiRect>(), animator, {0, 0, 0}, -1});
    }
    return marks;
}

void KnockOutMarks::Show(Vec3 worldPoint) {
    if (marks.empty()) return;
    // A free mark, or else the one that has shown longest.
    Mark* pick = &marks.front();
    for (Mark& m : marks) {
        if (m.age < 0) {
            pick = &m;
            break;
        }
        // Reached only while no free mark has turned up: with ages 0.3, 0.9, 0.5 and 0.1 the
        // second is restarted at the new point.
        if (m.age > pick->age) pick = &m;
    }
    pick->at = worldPoint;
    pick->age = 0;
    GameObject* node = pick->node.get();
    if (!node) return;
    node->SetActive(true);
    if (Animator* a = pick->animator.get()) a->Play("Show", 0, 0.0f);
    // Placed at once, or a reused mark would keep its previous position until the next Update.
    Follow(*pick);
}

int KnockOutMarks::ShowingCount() const {
    return static_cast<int>(
        std::count_if(marks.begin(), marks.end(), [](const Mark& m) { return m.age >= 0; }));
}

void KnockOutMarks::Follow(Mark& mark) {
    InGameUi* ui = hud.get();
    UiRect* rect = mark.rect.get();
    if (!ui || !rect) return;
    Vec2 p{0, 0};
    float depth = 0;
    // When the point can't be projected, the mark stays where it last was.
    if (!ui->ProjectPoint(mark.at, p, depth)) return;
    const Rect& layout = ui->HolderLayout();
    rect->anchoredPosition = Place(p, depth, {layout.width, layout.height});
}

void KnockOutMarks::Update() {
    for (Mark& m : marks) {
        if (m.age < 0) continue;
        m.age += Time::deltaTime();
        if (m.age >= SHOW_SECONDS) {
            // Frees the mark for Show, which looks at age and not at the node.
            m.age = -1;
            if (GameObject* node = m.node.get()) node->SetActive(false);
            continue;
        }
        Follow(m);
    }
}

}  // namespace Skirmora
