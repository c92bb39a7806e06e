// The player's fighter: always id 1, the character chosen on the title screen, steered by swipes,
// fires when the finger lifts, and its death ends the match.
#pragma once
#include "chara/CharaControllerBase.h"
#include "engine/core/async/Task.h"
#include "engine/core/scene/Math.h"
#include "master/MasterDataManager.h"
#include "resource/ResourceCommand.h"
#include "sound/BgmDataAsset.h"

namespace Skirmora {

class PlayerController : public CharaControllerBase {
public:
    // The tables the chosen character is looked up in; set by PlayerManager before Initialize.
    const MasterDataManager* masterData = nullptr;

    int CharaId() const override { return Define::PLAYER_CHARA_ID; }

    // The row for the saved choice; an id without a row (a character taken out of the table) falls back
    // to character 1, so the game can still start. nullptr only when character 1 is missing too.
    static const ::Skirmora::CharaMaster::Param* ChosenCharaRow(const MasterDataManager& masterData,
                                                                int currentCharaId);

    // Loads the chosen character's model and bullet, then stands on `startPosTr`. May run again when
    // the player picks another character. Fails when no character row can be found.
    eng::Task<> Initialize(eng::Transform* startPosTr, eng::Transform* globalBulletHolderTr);
    // One physics step of the finger: `degree` clockwise from world +z, `speed` the step's seconds while a
    // finger is down (0 when none is).
    void Move(float degree, float speed);
    // The finger lifted: fires a bullet charged above 1.0.
    void Stop();
    void Die() override;
    void OnDestroy() override;

    std::string TypeName() const override { return "Skirmora::PlayerController"; }

    // Normalised linear interpolation along the shorter way, as the turn uses it.
    static eng::Quat Nlerp(const eng::Quat& from, const eng::Quat& to, float t);

protected:
    // The player's id never changes.
    void SetCharaId(int) override {}

private:
    // The chosen character's theme, held while it plays for this player.
    std::optional<ResourceCommand<CommonLibrary::BgmDataAsset>> bgmCommand;
    std::shared_ptr<CommonLibrary::SoundData> shotSe;
    // A rising chirp as a bullet starts to charge from nothing: it tops out about when the shot is ready.
    std::shared_ptr<CommonLibrary::SoundData> chargeSe;
};

}  // namespace Skirmora
