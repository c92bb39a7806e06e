// The pilot of --bot: plays for the player through the paths a person uses — taps on the title's start,
// the result's next and bonus buttons and an interstitial's close button, answers to popups (PopupPilot),
// and one finger that keeps the player on solid ground away from edges and warned tiles, charges by
// running, turns to face an opponent and lifts to fire.
#pragma once
#include <cstdint>
#include <vector>

#include "GroundMap.h"
#include "KnownPath.h"
#include "PopupPilot.h"
#include "TileLook.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Math.h"
#include "engine/core/scene/Object.h"

namespace eng {
class BoxCollider;
class MeshRenderer;
class SphereCollider;
}  // namespace eng

namespace Skirmora {
class BulletController;
class CharaControllerBase;
class PlayerManager;
class FieldController;
}  // namespace Skirmora

namespace app {

class Bot {
public:
    // Once per frame, in the input step, before the touches are turned into phases.
    void Step();

private:
    void PressButtons(double now);
    // Ads (BotAds.cpp): closes an interstitial once its close button shows, watches a video to its end,
    // and true while a full-screen ad covers the game, which then gets no other touch.
    bool HandleAds(double now);
    // Takes the result screen's video bonus about every other match.
    void PressBonus(double now);
    void Steer(double now);
    // The direction of `v` on the ground (world x/z), or straight ahead (+z) for one that has none.
    static eng::Vec3 Flat(const eng::Vec3& v);
    void Lift();
    // What it looks at (BotSight.cpp): the characters, the ground and the bullets in flight.
    // The characters of the match, looked up again when a match starts or one of them is `gone`.
    void RefreshCharacters(bool inGame, bool gone);
    // What the player can see of the ground: each standing tile's bounds and whether it is warned.
    // Sinking tiles are left out.
    void SeeGround();
    // 2 on a tile that is not warned, 1 on a warned one, 0 off the ground.
    int GroundAt(const eng::Vec3& point, float margin) const { return ground_.LevelAt(point, margin); }
    // The way back to the nearest tile within sight of `p` into `way`; false (and `way` untouched) when
    // no tile is in sight.
    bool WayBack(const eng::Vec3& p, eng::Vec3& way) const;
    // How far (in steps of the probe) the player can run along `dir` over ground, weighted by its level.
    // Once even ground all the rest of the way could not bring it to `need`, it stops there with less.
    int Clearance(const eng::Vec3& from, const eng::Vec3& dir, int need = 0) const;
    // Moves the finger so the swipe points along `dir` (world x/z); a finger run to the glass's edge lifts
    // once doing so fires nothing.
    void Swipe(const eng::Vec3& dir, bool charged);
    void Press();
    // The way out of the path of the soonest opponent's bullet flying at `p`; zero when none is.
    eng::Vec3 Dodge(const eng::Vec3& p);

    using Tile = GroundMap::Tile;
    // A tile of the field as the pilot looks at it, found once per field, with what it showed the last
    // time it was looked at.
    struct TileParts : TileLook {
        using TileLook::TileLook;
        bool seen = false;  // standing, switched on and colliding
        // Whether the tile went into the ground map (standing and not warned) the last time it was filed,
        // and as what: a look at every tile that finds these unchanged need not file them again.
        bool filed = false;
        Tile filedView;
    };

    std::vector<eng::Ref<Skirmora::CharaControllerBase>> charas_;
    std::vector<Skirmora::CharaControllerBase*> others_;  // reused every frame
    eng::Ref<Skirmora::FieldController> field_;
    std::vector<TileParts> tiles_;
    eng::Ref<eng::GameObject> bulletHolder_;           // where fired bullets fly
    eng::Ref<Skirmora::PlayerManager> playerManager_;  // the match's, for the way the view looks
    GroundMap ground_;
    std::vector<Tile> seen_;  // reused when every tile is looked at
    // The seen warned tiles (indices into tiles_), looked at again every frame: they are the ones that
    // start to sink.
    std::vector<std::uint32_t> warned_;
    // A bullet under the holder, with the parts of it Dodge reads, found once per bullet object.
    struct BulletParts {
        // The object they were found on: the one at this place under the holder while both hold, as the
        // object there is alive (a weak handle to it would read the same, with a look-up more).
        const eng::GameObject* object = nullptr;
        eng::ObjectId objectId;
        eng::Ref<Skirmora::BulletController> bullet;
        eng::Ref<eng::SphereCollider> sphere;
        // Its flight's direction on the ground, worked out again when the bullet turns.
        bool flatKnown = false;
        eng::Vec3 moveDir{0}, flat{0};
    };
    std::vector<BulletParts> bullets_;
    eng::Vec3 groundCenter_{0};   // middle of the tiles not yet warned
    unsigned groundChanges_ = 0;  // the field's count of tile changes when every tile was last looked at
    bool groundSeen_ = false;
    bool charasInGame_ = false;
    bool styleChosen_ = false;
    bool patient_ = false;  // this match the pilot holds back

    PopupPilot popups_;
    // The buttons pressed through their paths, as a person finds them on the screen.
    KnownPath startButton_{"MainGameUi/Title/StartButton"};
    KnownPath charaSelectButton_{"MainGameUi/Title/CharaSelectButton"};
    KnownPath nextButton_{"MainGameUi/Result/Main/NextButton"};
    KnownPath bonusButton_{"MainGameUi/Result/Main/AdditionalCoinButton"};
    KnownPath adCloseButton_{"AdOverlay/CloseButton"};
    bool shopDecided_ = false;
    bool shopping_ = false;  // the character list is to be opened as soon as the title is uncovered
    double titleSeenAt_ = -1;
    double resultSeenAt_ = -1;
    double adCloseAt_ = -1;
    double bonusAt_ = -1;
    bool bonusDecided_ = false;
    bool fingerDown_ = false;
    bool liftedLastFrame_ = false;
    eng::Vec2 finger_{0, 0};
};

}  // namespace app
