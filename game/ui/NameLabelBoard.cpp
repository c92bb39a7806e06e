// The labels' per-frame placement and the push-apart that keeps them from piling up.
#include "ui/NameLabelBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/loop/Loop.h"
#include "engine/core/ui/UiRect.h"
#include "ui/CharaNameUi.h"
#include "ui/InGameUi.h"

namespace Skirmora {
using namespace eng;

namespace {
// Places the name labels in two passes. LateUpdate first puts each label where its character
// projects and collects the ones to be spread as boxes, then Spread moves those apart and the
// results are written back to the rects. The boxes and owners lists are filled in step, so
// owners[k] names the entry behind boxes[k]. SetHud must have been called before LateUpdate does
// anything, and the order of Add calls decides which label keeps its spot.
bool Overlaps(const NameLabelBoard::Box& a, Vec2 center, Vec2 half, float gap) {
    return std::abs(a.center.x - center.x) < a.half.x + half.x + gap &&
           std::abs(a.center.y - center.y) < a.half.y + half.y + gap;
}
}  // namespace

void NameLabelBoard::Spread(std::vector<Box>& list, Vec2 low, Vec2 high, float gap, int rounds) {
    const auto clampInto = [&](Vec2 c, Vec2 half) {
        // The inner max keeps clamp's upper bound from falling below its lower one when a box is
        // larger than the area; such a box sits against the low edge.
        return Vec2(std::clamp(c.x, low.x + half.x, std::max(low.x + half.x, high.x - half.x)),
                    std::clamp(c.y, low.y + half.y, std::max(low.y + half.y, high.y - half.y)));
    };
    // Pinned boxes stay; every other box, in order, takes the nearest free spot to where it wants to be:
    // first straight up or down (labels stack), then sideways, then diagonally, a step further each ring.
    const auto freeAt = [&](std::size_t self, Vec2 at, Vec2 half) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (k == self) continue;
            // Only pinned boxes and those already placed count. Later ones are ignored because
            // they will make way when their own turn comes.
            if ((list[k].pinned || k < self) && Overlaps(list[k], at, half, gap)) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        Box& box = list[i];
        if (box.pinned) continue;
        const Vec2 want = clampInto(box.center, box.half);
        // A step is half the box plus half the gap, so two equal boxes at one centre part on the
        // second ring: with a half height of 20 and a gap of 6, ring 1 moves 23 and still
        // overlaps, ring 2 moves 46, which is just enough.
        const float stepY = box.half.y + gap * 0.5f, stepX = box.half.x + gap * 0.5f;
        Vec2 best = want;
        bool found = freeAt(i, want, box.half);
        for (int ring = 1; !found && ring <= rounds; ++ring) {
            const float r = static_cast<float>(ring);
            // The order is the preference within a ring: down, up, right, left, then the
            // diagonals. The first free one wins.
            const Vec2 offsets[] = {{0, -r * stepY},        {0, r * stepY},          {r * stepX, 0},
                                    {-r * stepX, 0},        {r * stepX, -r * stepY}, {-r * stepX, -r * stepY},
                                    {r * stepX, r * stepY}, {-r * stepX, r * stepY}};
            for (const Vec2& offset : offsets) {
                // Clamping can pull several offsets onto the same point near an edge, so the
                // clamped point is what gets tested.
                const Vec2 at = clampInto(want + offset, box.half);
                if (freeAt(i, at, box.half)) {
                    best = at;
                    found = true;
                    break;
                }
            }
        }
        // A crowd with no room left keeps its wish; the next frames' crowd may leave room.
        box.center = best;
    }
}

void NameLabelBoard::SetHud(InGameUi* ui) { hud = ui; }

void NameLabelBoard::Add(CharaNameUi& label, Transform& charaTr, std::shared_ptr<InGameCharaData> data) {
    entries.push_back(
        {&label, label.gameObject().GetComponent<UiRect>(), &charaTr.gameObject(), std::move(data)});
    // Room for every entry is set aside here, so refilling the lists each frame needs no new
    // allocation.
    boxes.reserve(entries.size());
    owners.reserve(entries.size());
}

void NameLabelBoard::LateUpdate() {
    if (eng::Loop::presentationSkipped()) return;  // nobody sees the labels; nothing touches them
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
        // A skipped entry stays in the list, so box indices and entry indices can differ; owners
        // bridges the two.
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
        // A parked label keeps the position just set and takes no room from the others.
        if (placement.arrow == CharaNameUi::Placement::Arrow::Leave) continue;  // parked
        // The player's label is pinned only while it is not an edge marker; at the edge it is
        // spread like the rest.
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
