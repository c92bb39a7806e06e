// The pilot's choices draw from the game's seeded generator, so a --seed replays the same matches.
#include "Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <typeinfo>

#include "PopupPilot.h"
#include "ScriptPlayer.h"
#include "arena/FieldController.h"
#include "arena/FieldManager.h"
#include "chara/BulletController.h"
#include "chara/CharaControllerBase.h"
#include "chara/PlayerManager.h"
#include "common/SwipeManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Time.h"
#include "engine/core/input/Input.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/scene/World.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "match/MainGameModel.h"

namespace app {
using namespace eng;
using Skirmora::CharaControllerBase;

namespace {
constexpr float PROBE_STEP = 0.45f;        // world units between two looks at the ground ahead
constexpr int PROBE_STEPS = 6;             // so the pilot looks 2.7 units ahead, about 0.7 s of running
constexpr float RIM = 0.35f;               // world units kept off a tile's rim: the body's radius
constexpr float SEE_RANGE = 4.5f;          // world units around the player whose tiles are looked at
constexpr float FIRE_CHARGE = 1.6f;        // charge the pilot waits for: a bigger reach and knock-back
constexpr float FIRE_RANGE = 8.0f;         // world units
constexpr float FIRE_ANGLE = 9.0f;         // degrees off the facing that still counts as aimed
constexpr float KEEP_AWAY = 2.6f;          // world units: closer, an opponent's held bullet is a danger
constexpr float PATIENT_SHARE = 0.5f;      // of matches the pilot plays holding back
constexpr float DEFEND_RANGE = 4.5f;       // world units: holding back, the pilot fires only this close
constexpr float PATIENT_KEEP_AWAY = 5.5f;  // world units: holding back, it keeps this far from opponents
constexpr float DODGE_TIME = 1.4f;         // seconds ahead a bullet in flight is watched for
constexpr float DODGE_MARGIN = 0.9f;       // world units past a bullet's reach that still count as in its way
constexpr float FINGER_REACH = 40.0f;      // screen pixels from the trailing point: one clear swipe
constexpr float FINGER_ROAM = 220.0f;      // screen pixels from the middle before the finger starts again
constexpr int DIRECTIONS = 16;
constexpr int MOST_CLEARANCE = 2 * PROBE_STEPS;  // every probe on a tile that is not warned

bool Clickable(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    auto* b = go->GetComponent<UiButton>();
    return b && b->interactable && b->isActiveAndEnabled();
}

Vec3 Flat(const Vec3& v) {
    Vec3 f(v.x, 0, v.z);
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : Vec3(0, 0, 1);
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

// dynamic_cast<T*>(c) with its answer remembered per dynamic type. The walks over every component (for
// the field and for the characters) meet far more types than GameObject::As remembers for one T, and
// each one it does not remember costs a walk of the class tree.
template <class T>
T* CastByType(Component* c) {
    struct Seen {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    constexpr std::size_t SLOTS = 512;  // a power of two, well above the game's component types
    thread_local std::array<Seen, SLOTS> seen{};
    const std::type_info* type = &typeid(*c);
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (SLOTS - 1);
    for (std::size_t probe = 0; probe < SLOTS / 4; ++probe, at = (at + 1) & (SLOTS - 1)) {
        Seen& slot = seen[at];
        if (slot.type == type) return slot.is ? dynamic_cast<T*>(c) : nullptr;
        if (!slot.type) {
            T* t = dynamic_cast<T*>(c);
            slot = {type, t != nullptr};
            return t;
        }
    }
    return dynamic_cast<T*>(c);  // the table crowded here: asked every time
}

// The state names asked of every character every frame (IsDead, IsMoving), made once.
const std::string DEAD_STATE = "Dead";
const std::string MOVING_STATE = "Moving";

// Bit for bit, so a zero that changed its sign counts as a change too.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool SameBits(const GroundMap::Tile& a, const GroundMap::Tile& b) {
    return SameBits(a.center, b.center) && std::memcmp(&a.halfX, &b.halfX, sizeof(float)) == 0 &&
           std::memcmp(&a.halfZ, &b.halfZ, sizeof(float)) == 0 && a.warned == b.warned;
}

Vec3 Direction(int i) {
    const float r = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(DIRECTIONS);
    return Vec3(std::cos(r), 0, std::sin(r));
}
}  // namespace

void Bot::Step() {
    const double now = Time::unscaledTime();
    if (HandleAds(now)) {
        Lift();
        return;
    }
    PressButtons(now);
    Steer(now);
}

namespace {
// A person needs a moment to read a screen before tapping: the button is pressed once it has been
// showing for a reading time drawn when it appeared. `pressAt` is -1 while it is not showing.
void PressAfterReading(KnownPath& path, double now, float minRead, float maxRead, double& pressAt) {
    GameObject* go = path.Find();
    if (!Clickable(go)) {
        pressAt = -1;
        return;
    }
    if (pressAt < 0) pressAt = now + Random::Range(minRead, maxRead);
    if (now < pressAt) return;
    if (auto* b = go->GetComponent<UiButton>()) b->Click();
    pressAt = -1;
}
}  // namespace

void Bot::PressButtons(double now) {
    if (popups_.Step(now)) return;
    // Once per title screen the pilot may go shopping in the character list before it starts; it taps
    // the button once the title is uncovered (the scene has wired its buttons by then).
    if (!Skirmora::MainGameModel::Instance()->IsTitleState()) {
        shopDecided_ = false;
        shopping_ = false;
    } else if (!shopDecided_ && Clickable(startButton_.Find())) {
        shopDecided_ = true;
        shopping_ = popups_.WantsToShop();
    }
    if (shopping_) {
        GameObject* button = charaSelectButton_.Find();
        if (auto* b = button ? button->GetComponent<UiButton>() : nullptr; b && PopupPilot::Reachable(b)) {
            b->Click();
            shopping_ = false;
        }
        titleSeenAt_ = -1;
        return;
    }
    PressAfterReading(startButton_, now, 0.6f, 1.4f, titleSeenAt_);
    PressAfterReading(nextButton_, now, 0.4f, 1.0f, resultSeenAt_);
    PressBonus(now);
}

void Bot::Lift() {
    if (!fingerDown_) return;
    Input::SetFinger(0, false, finger_);
    fingerDown_ = false;
    liftedLastFrame_ = true;
}

void Bot::RefreshCharacters(bool inGame, bool gone) {
    if (!gone && !charas_.empty() && inGame == charasInGame_) return;
    charasInGame_ = inGame;
    charas_.clear();
    // Until a match starts this runs every frame over every component.
    for (Component* c : World::AllComponents())
        if (auto* chara = c ? CastByType<CharaControllerBase>(c) : nullptr) charas_.emplace_back(chara);
}

void Bot::SeeGround() {
    auto* field = field_.get();
    if (!field) {
        tiles_.clear();
        groundSeen_ = false;
        for (Component* c : World::AllComponents())
            if (auto* f = c ? CastByType<Skirmora::FieldController>(c) : nullptr) field = f;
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
            if (standing != parts.filed || (standing && !SameBits(parts.view(), parts.filedView))) {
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

int Bot::Clearance(const Vec3& from, const Vec3& dir, int need) const {
    return ground_.Clearance(from, dir, PROBE_STEP, PROBE_STEPS, RIM, need);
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

void Bot::Press() {
    finger_ = Vec2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
    Input::SetFinger(0, true, finger_);
    fingerDown_ = true;
}

void Bot::Swipe(const Vec3& dir, bool charged) {
    if (!fingerDown_) {
        Press();
        return;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A finger wandered far from the middle starts again there, as soon as lifting it fires nothing.
    if (!charged && glm::distance(finger_, Vec2(w * 0.5f, h * 0.5f)) > FINGER_ROAM) {
        Lift();
        return;
    }
    // Screen up is the way the view looks (the player's start facing) and screen right a quarter turn
    // clockwise from it: the swipe points where the player should run.
    Skirmora::PlayerManager* players = playerManager_.get();
    if (!players) {
        if (GameObject* manager = GameObjectPath::Find("MainGameScene/PlayerManager"))
            players = manager->GetComponent<Skirmora::PlayerManager>();
        playerManager_ = players;
    }
    const float yaw = players ? glm::radians(players->ViewYaw()) : 0.0f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const Vec2 screenDir(dir.x * c - dir.z * s, dir.z * c + dir.x * s);
    Vec2 trailing = finger_;
    if (auto* swipe = CommonLibrary::SwipeManager::Instance()) trailing = swipe->PrevTapPoint();
    const Vec2 current = finger_ - trailing;
    // A finger held still keeps its swipe's direction: it moves only to turn.
    if (glm::length(current) > 5.0f &&
        glm::dot(glm::normalize(current), screenDir) > std::cos(glm::radians(6.0f)))
        return;
    finger_ = trailing + screenDir * FINGER_REACH;
    if (finger_.x < 0 || finger_.y < 0 || finger_.x > w || finger_.y > h) {
        Lift();
        return;
    }
    Input::SetFinger(0, true, finger_);
}

void Bot::Steer(double) {
    Skirmora::MainGameModel* model = Skirmora::MainGameModel::Instance();
    CharaControllerBase* player = nullptr;
    std::vector<CharaControllerBase*>& others = others_;
    // The characters as they stand, and whether one of them is gone (the list is then made again).
    const auto sortOut = [&] {
        bool gone = false;
        player = nullptr;
        others.clear();
        for (const auto& ref : charas_) {
            CharaControllerBase* chara = ref.get();
            gone = gone || !chara;
            if (chara && chara->isActiveAndEnabled()) {
                if (chara->IsPlayer())
                    player = chara;
                else if (!chara->IsState(DEAD_STATE))
                    others.push_back(chara);
            }
        }
        return gone;
    };
    const bool inGame = model->IsInGameState();
    const bool gone = sortOut();
    if (gone || charas_.empty() || inGame != charasInGame_) {
        RefreshCharacters(inGame, gone);
        sortOut();
    }
    if (!model->IsInGameState() || !player || player->IsState(DEAD_STATE)) {
        Lift();
        styleChosen_ = false;
        field_ = nullptr;
        bulletHolder_ = nullptr;
        playerManager_ = nullptr;
        return;
    }
    if (liftedLastFrame_) {  // a finger needs a frame off the glass before it can touch again
        liftedLastFrame_ = false;
        return;
    }

    // Each match the pilot picks how it plays: going for everyone, or holding back, keeping away and
    // firing only at whoever comes close, so matches also run to the clock on a shrinking field.
    if (!styleChosen_) {
        styleChosen_ = true;
        patient_ = Random::Range(0.0f, 1.0f) < PATIENT_SHARE;
    }
    const float fireRange = patient_ ? DEFEND_RANGE : FIRE_RANGE;
    const float keepAway = patient_ ? PATIENT_KEEP_AWAY : KEEP_AWAY;

    const Vec3 p = player->Tr()->position();
    const Vec3 facing = Flat(player->Tr()->forward());
    SeeGround();
    Skirmora::BulletController* held = player->HeldBullet();
    const float charge = held ? held->ChargingPower() : 0.0f;
    const bool charged = charge > 1.0f;

    // The opponent to go for: near, in front, and standing on the field.
    CharaControllerBase* target = nullptr;
    float bestScore = std::numeric_limits<float>::max(), targetDist = 0;
    Vec3 nearestThreat(0);
    float threatDist = std::numeric_limits<float>::max();
    for (CharaControllerBase* o : others) {
        const Vec3 q = o->Tr()->position();
        if (q.y < -1.0f) continue;  // falling
        const Vec3 d = q - p;
        const float dist = std::sqrt(d.x * d.x + d.z * d.z);
        if (dist < threatDist) threatDist = dist, nearestThreat = d;
        const float score = dist + AngleBetween(facing, Flat(d)) / 45.0f;
        if (score < bestScore) bestScore = score, target = o, targetDist = dist;
    }

    // Fire once the charge is worth it and the facing is on the target.
    if (target && charge >= FIRE_CHARGE && player->IsState(MOVING_STATE) && targetDist < fireRange) {
        const Vec3 want = Flat(target->Tr()->position() - p);
        if (AngleBetween(facing, want) < FIRE_ANGLE) {
            Lift();
            return;
        }
    }

    // Where the pilot would like to run: at the target once charged, else round the middle of the ground
    // still standing (running is what charges), keeping clear of an opponent close by.
    Vec3 toCenter = groundCenter_ - p;
    toCenter.y = 0;
    const float centerDist = glm::length(toCenter);
    Vec3 goal;
    if (target && charge >= FIRE_CHARGE && targetDist < (patient_ ? DEFEND_RANGE : FIRE_RANGE * 3.0f)) {
        goal = Flat(target->Tr()->position() - p);
    } else {
        const Vec3 in = Flat(toCenter);
        const Vec3 around(-in.z, 0, in.x);
        goal = Flat(around + in * std::clamp((centerDist - 2.0f) / 3.0f, -0.5f, 1.5f));
    }
    if (threatDist < keepAway) goal = Flat(goal - Flat(nearestThreat) * 1.5f);

    // A bullet flying at the player: out of its way, to the side it will pass on.
    if (const Vec3 dodge = Dodge(p); dodge != Vec3(0)) goal = dodge;

    // Off the ground (knocked past an edge, free to steer again): back to the nearest tile in sight.
    Vec3 dir = goal;
    if (GroundAt(p, 0.0f) != 0 || !WayBack(p, dir)) {
        if (const int ahead = Clearance(p, goal); ahead < MOST_CLEARANCE) {
            // The goal runs onto warned tiles or off the ground: the direction with the most ground
            // ahead, leaning towards the goal and the present facing (a sharp turn runs a curve the
            // probes did not look at).
            float best = -std::numeric_limits<float>::max();
            for (int i = 0; i <= DIRECTIONS; ++i) {
                const Vec3 d = i == DIRECTIONS ? goal : Direction(i);
                const float lean = AngleBetween(d, goal) / 12.0f, turn = AngleBetween(d, facing) / 45.0f;
                // Not even ground all the way ahead would beat the best so far: no need to look.
                if (i != DIRECTIONS && static_cast<float>(MOST_CLEARANCE) * 3.0f - lean - turn <= best)
                    continue;
                // The least clearance whose score beats the best so far: with less, the direction loses
                // however much less, so its probes stop once ground ahead could not make up for it.
                int need = 0;
                while (i != DIRECTIONS && !(static_cast<float>(need) * 3.0f - lean - turn > best)) ++need;
                const int clearance = i == DIRECTIONS ? ahead : Clearance(p, d, need);
                const float score = static_cast<float>(clearance) * 3.0f - lean - turn;
                if (score > best) best = score, dir = d;
            }
        }
    }
    Swipe(dir, charged);
}

}  // namespace app
