// The playable characters: looks, stats, resource addresses and unlock rules, one row per character.
#pragma once
#include <string>
#include <vector>

#include "master/MasterColumn.h"
#include "master/MasterRow.h"

namespace Skirmora {

class CharaMaster {
public:
    class Param : public MasterRow {
    public:
        // Copies every column of `param` into this row; the table import uses it, the game does not.
        virtual void SetData(const Param& param);

        int Id() const { return id; }
        void SetId(int value) { id = value; }
        const std::string& Name() const { return name; }
        void SetName(const std::string& value) { name = value; }
        // Model address; the theme music is this followed by "Theme".
        const std::string& CharaResourceName() const { return charaResourceName; }
        void SetCharaResourceName(const std::string& value) { charaResourceName = value; }
        const std::string& BulletResourceName() const { return bulletResourceName; }
        void SetBulletResourceName(const std::string& value) { bulletResourceName = value; }
        // A CharaUnlockCondition value.
        int UnlockCondition() const { return unlockCondition; }
        void SetUnlockCondition(int value) { unlockCondition = value; }
        // Coin price for Coin, plays needed for PlayCount.
        int UnlockConditionCount() const { return unlockConditionCount; }
        void SetUnlockConditionCount(int value) { unlockConditionCount = value; }
        // World units per second.
        float MoveSpeed() const { return moveSpeed; }
        void SetMoveSpeed(float value) { moveSpeed = value; }
        // Kept with the row; nothing in a match reads it.
        float Vitality() const { return vitality; }
        void SetVitality(float value) { vitality = value; }
        // Bullet power gained per second of running.
        float ChargeSpeed() const { return chargeSpeed; }
        void SetChargeSpeed(float value) { chargeSpeed = value; }
        // World units per second.
        float BulletSpeed() const { return bulletSpeed; }
        void SetBulletSpeed(float value) { bulletSpeed = value; }
        // Multiplies the charge into the hit's power.
        float BulletPower() const { return bulletPower; }
        void SetBulletPower(float value) { bulletPower = value; }
        // "#RRGGBB", the body and head.
        const std::string& BodyColor() const { return bodyColor; }
        void SetBodyColor(const std::string& value) { bodyColor = value; }
        // "#RRGGBB", the charge orb and trail.
        const std::string& BulletColor() const { return bulletColor; }
        void SetBulletColor(const std::string& value) { bulletColor = value; }
        // The small part that tells characters apart (ears, hat, crest, visor, ...).
        const std::string& Accessory() const { return accessory; }
        void SetAccessory(const std::string& value) { accessory = value; }

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        int id = 0;
        std::string name;
        std::string charaResourceName;
        std::string bulletResourceName;
        int unlockCondition = 0;
        int unlockConditionCount = 0;
        float moveSpeed = 0.0f;
        float vitality = 0.0f;
        float chargeSpeed = 0.0f;
        float bulletSpeed = 0.0f;
        float bulletPower = 0.0f;
        std::string bodyColor;
        std::string bulletColor;
        std::string accessory;
    };

    static constexpr const char* ASSET_PATH = "master/CharaMaster.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static CharaMaster LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora
