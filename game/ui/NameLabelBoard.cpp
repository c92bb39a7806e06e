// The labels' per-frame placement and the push-apart that keeps them from piling up.
#include "ui/NameLabelBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ui/UiRect.h"
#include "ui/CharaNameUi.h"
#include "ui/InGameUi.h"

namespace Skirmora {
using namespace eng;

void NameLabelBoard::Spread(std::vector<Box>& list, Vec2 low, Vec2 high, float gap, int rounds) {
    const auto clampInto = [&](Box& b) {
        if (b.pinned) return;
        b.center.x = std::clamp(b.center.x, low.x + b.half.x, std::max(low.x + b.half.x, high.x - b.half.x));
        b.center.y = std::clamp(b.center.y, low.y + b.half.y, std::max(low.y + b.half.y, high.y - b.half.y));
    };
    for (int round = 0; round < rounds; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                Box& a = list[i];
                Box& b = list[j];
                if (a.pinned && b.pinned) continue;
                const Vec2 d = b.center - a.center;
                const float overX = a.half.x + b.half.x + gap - std::abs(d.x);
                const float overY = a.half.y + b.half.y + gap - std::abs(d.y);
                if (overX <= 0 || overY <= 0) continue;
                // Labels are wide and low: stacking them is usually the shorter way apart.
                const bool alongY = overY <= overX;
                const float over = alongY ? overY : overX;
                // Level boxes part the same way every time: the later one goes down (or right).
                const float side = alongY ? (d.y > 0 ? 1.0f : -1.0f) : (d.x >= 0 ? 1.0f : -1.0f);
                const float shareA = a.pinned ? 0.0f : (b.pinned ? 1.0f : 0.5f);
                const float shareB = 1.0f - shareA;
                const Vec2 axis = alongY ? Vec2(0, side) : Vec2(side, 0);
                a.center -= axis * (over * shareA);
                b.center += axis * (over * shareB);
                moved = true;
            }
        }
        for (Box& b : list) clampInto(b);
        if (!moved) break;
    }
}

void NameLabelBoard::SetHud(InGameUi* ui) { hud = ui; }

void NameLabelBoard::Add(CharaNameUi& label, Transform& charaTr, std::shared_ptr<InGameCharaData> data) {
    entries.push_back({&label, label.gameObject().GetComponent<UiRect>(), &charaTr.gameObject(), std::move(data)});
    boxes.reserve(entries.size());
    owners.reserve(entries.size());
}

void NameLabelBoard::LateUpdate() {
    InGameUi* ui = hud.get();
    if (!ui || entries.empty()) return;
    const Rect& layout = ui->HolderLayout();
    const Vec2 size(layout.width, layout.height);
    boxes.clear();
    owners.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        CharaNameUi* label = e.label.get();
        UiRect* rect = e.rect.get();
        GameObject* chara = e.chara.get();
        if (!label || !rect || !chara) continue;
        Vec2 p{0, 0};
        float depth = 0;
        if (!ui->Project(chara->transform(), p, depth)) continue;
        const auto placement =
            CharaNameUi::Place(p, depth, size, e.data->IsPlayer(), e.data->IsAlive(), label->HalfExtent());
        if (placement.arrow != CharaNameUi::Placement::Arrow::Leave) {
            label->SetArrowEnabled(placement.arrow == CharaNameUi::Placement::Arrow::Show);
            label->SetEdgeMarker(placement.edge);
        }
        if (placement.aimArrow) label->UpdateArrow(placement.direction);
        rect->anchoredPosition = placement.position;
        if (placement.arrow == CharaNameUi::Placement::Arrow::Leave) continue;  // parked
        boxes.push_back({placement.position, label->HalfExtent(), e.data->IsPlayer() && !placement.edge});
        owners.push_back(static_cast<int>(i));
    }
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    Spread(boxes, {-w, -h}, {w, h - CharaNameUi::TOP_BAND});
    for (std::size_t k = 0; k < boxes.size(); ++k)
        if (UiRect* rect = entries[static_cast<std::size_t>(owners[k])].rect.get())
            rect->anchoredPosition = boxes[k].center;
}

}  // namespace Skirmora
