// What the pilot looks at each frame: the characters of the match, the ground still standing (looked at
// again only where the field may have changed it) and the bullets flying at the player.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "Bot.h"
#include "ScriptPlayer.h"
#include "arena/FieldController.h"
#include "chara/BulletController.h"
#include "chara/CharaControllerBase.h"
#include "engine/core/base/SameBits.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/World.h"

namespace app {
using namespace eng;
using Skirmora::CharaControllerBase;

namespace {
constexpr float SEE_RANGE = 4.5f;     // world units around the player whose tiles are looked at
constexpr float DODGE_TIME = 1.4f;    // seconds ahead a bullet in flight is watched for
constexpr float DODGE_MARGIN = 0.9f;  // world units past a bullet's reach that still count as in its way

// Bit for bit, so a zero that changed its sign counts as a change too.
bool SameTile(const GroundMap::Tile& a, const GroundMap::Tile& b) {
    return SameBits(a.center, b.center) && SameBits(a.halfX, b.halfX) && SameBits(a.halfZ, b.halfZ) &&
           a.warned == b.warned;
}

}  // namespace

void Bot::RefreshCharacters(bool inGame, bool gone) {
    if (!gone && !charas_.empty() && inGame == charasInGame_) return;
    charasInGame_ = inGame;
    charas_.clear();
    // Until a match starts this runs every frame over every component.
    for (Component* c : World::AllComponents())
        if (auto* chara = c ? GameObject::As<CharaControllerBase>(c) : nullptr) charas_.emplace_back(chara);
}

void Bot::SeeGround() {
    auto* field = field_.get();
    if (!field) {
        tiles_.clear();
        groundSeen_ = false;
        for (Component* c : World::AllComponents())
            if (auto* f = c ? GameObject::As<Skirmora::FieldController>(c) : nullptr) field = f;
        field_ = field;
        if (field)
            for (const auto& group : field->groundGroups)
                for (const auto& ref : group.groundTrs)
                    if (GameObject* tile = ref.get()) tiles_.emplace_back(tile);
    }
    // Only the field warns, sinks and switches off tiles, and only warned tiles move: until it reports a
    // change, the tiles not warned look as they did, and so does the middle of them.
    bool lookAtAll = !groundSeen_ || !field || field->GroundChangeCount() != groundChanges_;
    bool lost = false;  // a warned tile no longer seen
    bool sank = false;  // a tile seen sinking, to be left out
    for (std::size_t i = 0; !lookAtAll && i < warned_.size(); ++i) {
        TileParts& parts = tiles_[warned_[i]];
        parts.seen = parts.Look();
        lost = lost || !parts.seen;
        sank = sank || parts.sunk();
        lookAtAll = parts.seen && !parts.view().warned;  // not warned after all: the middle moves
    }
    // Most changes warn a tile or let a warned one sink or leave reach: the tiles standing and not warned
    // are then often the same as when they were last filed, and so are their middle and the map.
    // When the only change is tiles leaving (warned, gone), the map takes them out instead of filing
    // every tile again.
    bool refile = false, unfile = false;
    if (lookAtAll) {
        refile = !groundSeen_;
        bool onlyLeft = groundSeen_;
        for (TileParts& parts : tiles_) {
            parts.seen = parts.Look();
            sank = sank || parts.sunk();
            const bool standing = parts.seen && !parts.view().warned;
            if (standing != parts.filed || (standing && !SameTile(parts.view(), parts.filedView))) {
                refile = true;
                onlyLeft = onlyLeft && !standing;
            }
        }
        unfile = refile && onlyLeft;
        if (refile) {
            Vec3 sum(0);
            int count = 0;
            for (TileParts& parts : tiles_) {
                const bool standing = parts.seen && !parts.view().warned;
                if (unfile && parts.filed && !standing) unfile = ground_.Unfile(parts.filedView);
                parts.filed = standing;
                parts.filedView = parts.view();
                if (parts.filed) {
                    sum += parts.view().center;
                    ++count;
                }
            }
            if (count > 0) groundCenter_ = sum / static_cast<float>(count);
        }
        groundSeen_ = field != nullptr;
        if (field) groundChanges_ = field->GroundChangeCount();
    }
    const std::size_t before = tiles_.size();
    if (sank) std::erase_if(tiles_, [](const TileParts& parts) { return parts.sunk(); });
    if (refile && !unfile) {
        seen_.clear();
        for (const TileParts& parts : tiles_)
            if (parts.seen) seen_.push_back(parts.view());
        ground_.FileStanding(seen_);
    }
    if (lookAtAll || lost || tiles_.size() != before) {
        warned_.clear();
        for (std::size_t i = 0; i < tiles_.size(); ++i)
            if (tiles_[i].seen && tiles_[i].view().warned) warned_.push_back(static_cast<std::uint32_t>(i));
    }
    ground_.SetWarnedCount(warned_.size());
    for (std::size_t i = 0; i < warned_.size(); ++i) ground_.SetWarned(i, tiles_[warned_[i]].view());
}

bool Bot::WayBack(const Vec3& p, Vec3& way) const {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (const TileParts& parts : tiles_) {
        if (!parts.seen) continue;
        const Tile& tile = parts.view();
        if (std::abs(tile.center.x - p.x) > SEE_RANGE + tile.halfX * 2.0f ||
            std::abs(tile.center.z - p.z) > SEE_RANGE + tile.halfZ * 2.0f)
            continue;
        found = true;
        const float d = glm::distance(Vec3(tile.center.x, 0, tile.center.z), Vec3(p.x, 0, p.z));
        if (d < best) best = d, way = Flat(tile.center - p);
    }
    return found;
}

Vec3 Bot::Dodge(const Vec3& p) {
    GameObject* holder = bulletHolder_.get();
    if (!holder) {
        holder = GameObjectPath::Find("MainGameScene/PlayerManager/GlobalBulletHolder");
        bulletHolder_ = holder;
    }
    if (!holder) return Vec3(0);
    Vec3 away(0);
    float soonest = DODGE_TIME;
    const std::vector<Transform*>& children = holder->transform().children();
    if (bullets_.size() < children.size()) bullets_.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;  // the pool, with the bullets it keeps
        // The pool keeps its bullets in place under the holder: their parts are found again only when
        // another object takes the place.
        BulletParts& parts = bullets_[i];
        if (parts.object != &object || !(parts.objectId == object.id())) {
            parts.object = &object;
            parts.objectId = object.id();
            parts.bullet = object.GetComponent<Skirmora::BulletController>();
            parts.sphere = object.GetComponent<SphereCollider>();
            parts.flatKnown = false;
        }
        auto* bullet = parts.bullet.get();
        if (!bullet || !bullet->IsHeading() || bullet->OwnerCharaId() == 1 || bullet->ChargingPower() <= 0)
            continue;
        if (const Vec3& moveDir = bullet->MoveDir(); !parts.flatKnown || !SameBits(moveDir, parts.moveDir)) {
            parts.moveDir = moveDir;
            parts.flat = Flat(moveDir);
            parts.flatKnown = true;
        }
        const Vec3 m = parts.flat;
        Vec3 r = p - child->position();
        r.y = 0;
        const float along = glm::dot(r, m);
        if (along < 0) continue;  // gone past
        const float when = along / std::max(bullet->Speed(), 0.1f);
        const Vec3 side = r - m * along;
        const auto* sphere = parts.sphere.get();
        const float reach = (sphere ? sphere->radius() : 0.3f) + DODGE_MARGIN;
        if (when > soonest || glm::length(side) > reach) continue;
        soonest = when;
        // Straight at the player: either side will do; the one to the bullet's left is as good.
        away = glm::length(side) > 1e-3f ? Flat(side) : Vec3(-m.z, 0, m.x);
    }
    return away;
}

}  // namespace app
