// Column list and row copy of the character table.
#include "master/CharaMaster.h"

#include "master/CharaUnlockCondition.h"
#include "master/MasterTableLoader.h"

namespace Skirmora {

void CharaMaster::Param::SetData(const Param& param) {
    id = param.id;
    name = param.name;
    charaResourceName = param.charaResourceName;
    bulletResourceName = param.bulletResourceName;
    unlockCondition = param.unlockCondition;
    unlockConditionCount = param.unlockConditionCount;
    moveSpeed = param.moveSpeed;
    vitality = param.vitality;
    chargeSpeed = param.chargeSpeed;
    bulletSpeed = param.bulletSpeed;
    bulletPower = param.bulletPower;
    bodyColor = param.bodyColor;
    bulletColor = param.bulletColor;
    accessory = param.accessory;
}

const std::vector<MasterColumn<CharaMaster::Param>>& CharaMaster::Param::Columns() {
    static const std::vector<MasterColumn<Param>> columns = {
        {"id", &Param::SetId},
        {"name", &Param::SetName},
        {"charaResourceName", &Param::SetCharaResourceName},
        {"bulletResourceName", &Param::SetBulletResourceName},
        {"unlockCondition", &Param::SetUnlockCondition, static_cast<int>(CharaUnlockCondition::None),
         static_cast<int>(CharaUnlockCondition::PlayCount)},
        {"unlockConditionCount", &Param::SetUnlockConditionCount, 0},
        {"moveSpeed", &Param::SetMoveSpeed},
        {"vitality", &Param::SetVitality},
        {"chargeSpeed", &Param::SetChargeSpeed},
        {"bulletSpeed", &Param::SetBulletSpeed},
        {"bulletPower", &Param::SetBulletPower},
        {"bodyColor", &Param::SetBodyColor},
        {"bulletColor", &Param::SetBulletColor},
        {"accessory", &Param::SetAccessory},
    };
    return columns;
}

CharaMaster CharaMaster::LoadFromAssets() { return MasterTableLoader::Load<CharaMaster>(ASSET_PATH); }

}  // namespace Skirmora
