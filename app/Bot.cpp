// The pilot's choices draw from the game's seeded generator, so a --seed replays the same matches.
#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "PopupPilot.h"
#include "ScriptPlayer.h"
#include "chara/BulletController.h"
#include "chara/CharaControllerBase.h"
#include "common/SwipeManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Time.h"
#include "engine/core/input/Input.h"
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
constexpr float PROBE_AHEAD = 2.2f;    // world units checked in front of the player
constexpr float FIRE_RANGE = 7.0f;     // world units
constexpr float FIRE_ANGLE = 18.0f;    // degrees off the facing that still counts as aimed
constexpr float FINGER_REACH = 40.0f;  // screen pixels from the trailing point: one clear swipe

bool Clickable(const char* path) {
    GameObject* go = GameObjectPath::Find(path);
    if (!go || !go->activeInHierarchy()) return false;
    auto* b = go->GetComponent<UiButton>();
    return b && b->interactable && b->isActiveAndEnabled();
}

void ClickPath(const char* path) {
    if (GameObject* go = GameObjectPath::Find(path))
        if (auto* b = go->GetComponent<UiButton>()) b->Click();
}

// Ground that will still be there for a while: a tile under the point, level and not warned.
bool SafeGround(const Vec3& point) {
    RaycastHit hit;
    if (!Physics::SphereCast(point + Vec3(0, 3, 0), 0.3f, Vec3(0, -1, 0), 6.0f, Physics::LayerMask("Field"),
                             hit))
        return false;
    if (hit.point.y < -0.3f) return false;  // already sinking
    if (auto* r = hit.collider->gameObject().GetComponent<MeshRenderer>(); r && r->materials().size() > 1)
        return false;  // warned: it sinks soon
    return true;
}

Vec3 Rotated(const Vec3& dir, float degrees) {
    const float r = glm::radians(degrees);
    return Vec3(dir.x * std::cos(r) + dir.z * std::sin(r), 0, -dir.x * std::sin(r) + dir.z * std::cos(r));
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
void PressAfterReading(const char* path, double now, float minRead, float maxRead, double& pressAt) {
    if (!Clickable(path)) {
        pressAt = -1;
        return;
    }
    if (pressAt < 0) pressAt = now + Random::Range(minRead, maxRead);
    if (now < pressAt) return;
    ClickPath(path);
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
    } else if (!shopDecided_ && Clickable("MainGameUi/Title/StartButton")) {
        shopDecided_ = true;
        shopping_ = popups_.WantsToShop();
    }
    if (shopping_) {
        GameObject* button = GameObjectPath::Find("MainGameUi/Title/CharaSelectButton");
        if (auto* b = button ? button->GetComponent<UiButton>() : nullptr; b && PopupPilot::Reachable(b)) {
            b->Click();
            shopping_ = false;
        }
        titleSeenAt_ = -1;
        return;
    }
    PressAfterReading("MainGameUi/Title/StartButton", now, 0.6f, 1.4f, titleSeenAt_);
    PressAfterReading("MainGameUi/Result/Main/NextButton", now, 0.4f, 1.0f, resultSeenAt_);
    PressBonus(now);
}

void Bot::Lift() {
    if (!fingerDown_) return;
    Input::SetFinger(0, false, finger_);
    fingerDown_ = false;
    liftedLastFrame_ = true;
}

void Bot::RefreshCharacters(bool inGame) {
    const bool gone = std::any_of(charas_.begin(), charas_.end(), [](const auto& c) { return !c; });
    if (!gone && !charas_.empty() && inGame == charasInGame_) return;
    charasInGame_ = inGame;
    charas_.clear();
    for (Component* c : World::AllComponents())
        if (auto* chara = dynamic_cast<CharaControllerBase*>(c)) charas_.emplace_back(chara);
}

void Bot::Steer(double) {
    Skirmora::MainGameModel* model = Skirmora::MainGameModel::Instance();
    RefreshCharacters(model->IsInGameState());
    CharaControllerBase* player = nullptr;
    std::vector<CharaControllerBase*>& others = others_;
    others.clear();
    for (const auto& ref : charas_)
        if (CharaControllerBase* chara = ref.get(); chara && chara->isActiveAndEnabled()) {
            if (chara->IsPlayer())
                player = chara;
            else if (!chara->IsDead())
                others.push_back(chara);
        }
    if (!model->IsInGameState() || !player || player->IsDead()) {
        Lift();
        return;
    }
    if (liftedLastFrame_) {  // a finger needs a frame off the glass before it can touch again
        liftedLastFrame_ = false;
        return;
    }

    const Vec3 p = player->Tr()->position();
    CharaControllerBase* target = nullptr;
    float best = std::numeric_limits<float>::max();
    for (CharaControllerBase* o : others) {
        const Vec3 d = o->Tr()->position() - p;
        const float dist = std::sqrt(d.x * d.x + d.z * d.z);
        if (dist < best) best = dist, target = o;
    }
    Vec3 want = target ? target->Tr()->position() - p : -p;  // no one left to chase: keep to the middle
    want.y = 0;
    if (glm::dot(want, want) < 1e-4f) want = Vec3(0, 0, 1);
    want = glm::normalize(want);

    // Turn away from edges and sinking tiles, the smallest turn first.
    Vec3 dir = want;
    bool safe = SafeGround(p + dir * PROBE_AHEAD);
    for (float turn = 30; !safe && turn <= 180; turn += 30) {
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 d = Rotated(want, turn * sign);
            if (SafeGround(p + d * PROBE_AHEAD)) {
                dir = d;
                safe = true;
                break;
            }
        }
    }
    if (!safe) dir = glm::normalize(Vec3(-p.x, 0, -p.z) + Vec3(1e-4f, 0, 0));

    // Fire when the charge is enough and the target is in front and near.
    if (target && player->IsBulletEnoughPower() && best < FIRE_RANGE) {
        const Vec3 f = player->Tr()->forward();
        const float angle = glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(Vec3(f.x, 0, f.z)), want), -1.0f, 1.0f)));
        if (angle < FIRE_ANGLE) {
            Lift();
            return;
        }
    }

    // Screen up is world +z and screen right world +x: the swipe points where the player should run.
    const Vec2 screenDir(dir.x, dir.z);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!fingerDown_) {
        finger_ = Vec2(w * 0.5f, h * 0.4f);
        Input::SetFinger(0, true, finger_);
        fingerDown_ = true;
        return;
    }
    Vec2 trailing = finger_;
    if (auto* swipe = CommonLibrary::SwipeManager::Instance()) trailing = swipe->PrevTapPoint();
    finger_ = trailing + screenDir * FINGER_REACH;
    // A finger near the edge of the glass lifts and starts again in the middle.
    if (finger_.x < 0 || finger_.y < 0 || finger_.x > w || finger_.y > h) {
        Lift();
        return;
    }
    Input::SetFinger(0, true, finger_);
}

}  // namespace app
