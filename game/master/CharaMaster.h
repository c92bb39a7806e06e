// The playable characters: looks, stats, resource addresses and unlock rules, one row per character.
#pragma once
#include <string>
#include <vector>

#include "master/CharaUnlockCondition.h"
#include "master/MasterColumn.h"
#include "master/MasterRow.h"

// The columns in the order the export must have them.
#define SKIRMORA_CHARA_MASTER_COLUMNS(COLUMN)                                                   \
    COLUMN(Int, id, Id)                                                                         \
    COLUMN(String, name, Name)                                                                  \
    /* Model address; the theme music is this followed by "Theme". */                           \
    COLUMN(String, charaResourceName, CharaResourceName)                                        \
    COLUMN(String, bulletResourceName, BulletResourceName)                                      \
    /* A CharaUnlockCondition value. */                                                         \
    COLUMN(Int, unlockCondition, UnlockCondition, static_cast<int>(CharaUnlockCondition::None), \
           static_cast<int>(CharaUnlockCondition::PlayCount))                                   \
    /* Coin price for Coin, plays needed for PlayCount. */                                      \
    COLUMN(Int, unlockConditionCount, UnlockConditionCount, 0)                                  \
    /* World units per second. */                                                               \
    COLUMN(Float, moveSpeed, MoveSpeed)                                                         \
    /* Kept with the row; nothing in a match reads it. */                                       \
    COLUMN(Float, vitality, Vitality)                                                           \
    /* Bullet power gained per second of running. */                                            \
    COLUMN(Float, chargeSpeed, ChargeSpeed)                                                     \
    /* World units per second. */                                                               \
    COLUMN(Float, bulletSpeed, BulletSpeed)                                                     \
    /* Multiplies the charge into the hit's power. */                                           \
    COLUMN(Float, bulletPower, BulletPower)                                                     \
    /* "#RRGGBB", the body and head. */                                                         \
    COLUMN(String, bodyColor, BodyColor)                                                        \
    /* "#RRGGBB", the charge orb and trail. */                                                  \
    COLUMN(String, bulletColor, BulletColor)                                                    \
    /* The small part that tells characters apart (ears, hat, crest, visor, ...). */            \
    COLUMN(String, accessory, Accessory)

namespace Skirmora {

class CharaMaster {
public:
    class Param : public MasterRow {
    public:
        SKIRMORA_CHARA_MASTER_COLUMNS(SKIRMORA_MASTER_ACCESSORS)

        // The columns in the order the export must have them.
        static const std::vector<MasterColumn<Param>>& Columns();

    private:
        SKIRMORA_CHARA_MASTER_COLUMNS(SKIRMORA_MASTER_FIELD)
    };

    static constexpr const char* ASSET_PATH = "master/CharaMaster.csv";

    // Reads and checks ASSET_PATH below the assets folder; throws MasterDataError on the first problem.
    static CharaMaster LoadFromAssets();

    // The rows in authored order; lookups that take the first match depend on it.
    std::vector<Param> param;
};

}  // namespace Skirmora
