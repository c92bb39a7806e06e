// Builds the player's ground ring and, each frame, pulses it and picks its colour from the footing.
#include "chara/PlayerMarker.h"

#include <cmath>

#include "arena/FieldController.h"
#include "chara/CharaControllerBase.h"
#include "engine/core/base/Time.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/render/MeshFactory.h"
#include "match/MainGameModel.h"
#include "sound/SoundFiles.h"
#include "sound/SoundManager.h"

namespace Skirmora {
namespace {
std::shared_ptr<eng::Material> RingMaterial(const char* name, eng::Color color) {
    auto m = std::make_shared<eng::Material>(eng::Material::Overlay(name, color));
    // The mesh's vertex alpha softens the ring's inner edge.
    m->useVertexColor = true;
    return m;
}
}  // namespace

PlayerMarker* PlayerMarker::Attach(CharaControllerBase& owner) {
    auto* marker = owner.gameObject().AddComponent<PlayerMarker>();
    marker->chara = &owner;
    eng::GameObject* ring = eng::GameObject::Create("PlayerMarker", &owner.transform());
    // Just above the feet, so it lies over the tile tops and under the fighter.
    ring->transform().SetLocalPosition({0, 0.04f, 0});
    auto* renderer = ring->AddComponent<eng::MeshRenderer>();
    static const auto mesh = [] {
        // A white band with a thin rim in the player's blue, so it stands out on the pale tiles too; the
        // material's colour tints both (the caution colour turns the rim a dark red).
        auto ringMesh = std::make_shared<eng::MeshData>(eng::MeshFactory::Ring(0.46f, 0.62f, 40, 0.6f));
        eng::MeshData rim = eng::MeshFactory::Ring(0.62f, 0.72f, 40);
        rim.SetColor(eng::Color::FromRgb(0x1F3BFF));
        ringMesh->Append(rim);
        return std::shared_ptr<const eng::MeshData>(ringMesh);
    }();
    renderer->mesh = mesh;
    marker->calmMaterial = RingMaterial("PlayerMarker", eng::Color{1, 1, 1, 0.95f});
    marker->cautionMaterial = RingMaterial("PlayerMarkerCaution", eng::Color::FromRgb(0xFF5A3C));
    renderer->SetMaterial(marker->calmMaterial);
    marker->ring = ring;
    marker->warnedSe = CommonLibrary::SoundFiles::Effect("TileWarning");
    marker->ringRenderer = renderer;
    return marker;
}

void PlayerMarker::SetField(FieldController* fieldController) {
    field = fieldController;
    fieldTiles.clear();
    if (fieldController) GroundFooting::FindTiles(*fieldController, fieldTiles);
    tiles.reserve(16);
}

void PlayerMarker::Update() {
    eng::GameObject* r = ring.get();
    CharaControllerBase* owner = chara.get();
    if (!r || !owner) return;
    // Out of the match there is nothing to find: the ring goes with the fighter.
    const bool shown = !owner->IsOut();
    if (r->activeSelf() != shown) r->SetActive(shown);
    if (!shown) return;
    // Headless nobody sees the ring's colour or breath, and nothing in the match reads them.
    if (eng::Loop::presentationSkipped()) return;
    // The footing is read every other frame: a fifteenth of a second's lag in the colour goes unseen.
    if (!MainGameModel::Instance()->IsInGameState())
        warning = false;
    else if (field.get() && (++frameTick & 1) == 0) {
        const eng::Vec3 p = owner->transform().position();
        // Only the tiles within a stride matter; the probes reach no further.
        GroundFooting::Collect(fieldTiles, {p.x, p.z}, edgeMargin + 0.1f, tiles);
        const GroundFooting::Footing footing = GroundFooting::Of({p.x, p.z}, tiles, edgeMargin);
        warning = WarnsFor(footing);
        // The double beep once as the player's own tile is warned, not again while it stays on it.
        if (footing == GroundFooting::Footing::Warned && lastFooting != footing && warnedSe)
            if (auto* sound = CommonLibrary::SoundManager::Instance()) sound->PlaySe(warnedSe);
        lastFooting = footing;
    }
    if (eng::MeshRenderer* renderer = ringRenderer.get()) {
        const auto& wanted = warning ? cautionMaterial : calmMaterial;
        if (renderer->material() != wanted) renderer->SetMaterial(wanted);
    }
    // A slow breath when calm, a quick throb as a warning.
    clock += eng::Time::deltaTime();
    const float rate = warning ? 4.0f : 1.2f;
    const float s = 1.0f + (warning ? 0.14f : 0.07f) * std::sin(6.2831853f * rate * clock);
    r->transform().SetLocalScale({s, 1.0f, s});
}

}  // namespace Skirmora
