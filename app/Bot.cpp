// The pilot's choices draw from the game's seeded generator, so a --seed replays the same matches.
#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
constexpr float FIRE_CHARGE = 1.6f;        // charge the pilot waits for: a bigger reach and knock-back
constexpr float FIRE_RANGE = 8.0f;         // world units
constexpr float FIRE_ANGLE = 9.0f;         // degrees off the facing that still counts as aimed
constexpr float KEEP_AWAY = 2.6f;          // world units: closer, an opponent's held bullet is a danger
constexpr float PATIENT_SHARE = 0.5f;      // of matches the pilot plays holding back
constexpr float DEFEND_RANGE = 4.5f;       // world units: holding back, the pilot fires only this close
constexpr float PATIENT_KEEP_AWAY = 5.5f;  // world units: holding back, it keeps this far from opponents
constexpr float FINGER_REACH = 40.0f;      // screen pixels from the trailing point: one clear swipe
constexpr float FINGER_ROAM = 220.0f;      // screen pixels from the middle before the finger starts again
constexpr int DIRECTIONS = 16;
constexpr int MOST_CLEARANCE = 2 * PROBE_STEPS;  // every probe on a tile that is not warned

bool Clickable(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    auto* b = go->GetComponent<UiButton>();
    return b && b->interactable && b->isActiveAndEnabled();
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

Vec3 Direction(int i) {
    const float r = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(DIRECTIONS);
    return Vec3(std::cos(r), 0, std::sin(r));
}
}  // namespace

Vec3 Bot::Flat(const Vec3& v) {
    Vec3 f(v.x, 0, v.z);
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : Vec3(0, 0, 1);
}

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

int Bot::Clearance(const Vec3& from, const Vec3& dir, int need) const {
    return ground_.Clearance(from, dir, PROBE_STEP, PROBE_STEPS, RIM, need);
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
                else if (!chara->IsDead())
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
    if (!model->IsInGameState() || !player || player->IsDead()) {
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
    if (target && charge >= FIRE_CHARGE && player->IsMoving() && targetDist < fireRange) {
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
