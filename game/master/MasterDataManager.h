// Holds the three tables a match needs (characters, computer names, arenas) with their lookups and random
// picks.
#pragma once
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "master/CharaMaster.h"
#include "master/CharaNameMaster.h"
#include "master/FieldMaster.h"

namespace Skirmora {

// The tables are read-only for the whole run and callers keep plain pointers to rows. Moving keeps the rows
// where they are; a copy would not, so there is none (every user shares the one holder's rows).
class MasterDataManager {
public:
    MasterDataManager() = default;
    MasterDataManager(const MasterDataManager&) = delete;
    MasterDataManager& operator=(const MasterDataManager&) = delete;
    MasterDataManager(MasterDataManager&&) = default;
    MasterDataManager& operator=(MasterDataManager&&) = default;
    MasterDataManager(::Skirmora::CharaMaster charaMaster, ::Skirmora::CharaNameMaster charaNameMaster,
                      ::Skirmora::FieldMaster fieldMaster);

    // Reads the three tables from assets/master/; throws MasterDataError with the one message the app stops
    // with.
    static MasterDataManager LoadFromAssets();

    const std::vector<::Skirmora::CharaNameMaster::Param>& CharaNameMaster() const {
        return charaNameMaster.param;
    }
    const std::vector<::Skirmora::CharaMaster::Param>& CharaMaster() const { return charaMaster.param; }
    const std::vector<::Skirmora::FieldMaster::Param>& FieldMaster() const { return fieldMaster.param; }

    // A name for a computer character; the empty string when the names table has no rows.
    std::string GetRandomCharaName() const;
    // The first row in table order with this id, or nullptr.
    const ::Skirmora::CharaMaster::Param* GetCharaMasterById(int charaId) const;
    // Any character, locked ones included; nullptr for an empty table.
    const ::Skirmora::CharaMaster::Param* GetRandomChara() const;
    const ::Skirmora::FieldMaster::Param* GetRandomField() const;

    // Every row equally likely and every call independent (the banner picks its entry the same way).
    template <class Row>
    static const Row* PickRandom(const std::vector<Row>& rows) {
        if (rows.empty()) return nullptr;
        return &rows[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(rows.size())))];
    }

private:
    ::Skirmora::CharaMaster charaMaster;
    ::Skirmora::CharaNameMaster charaNameMaster;
    ::Skirmora::FieldMaster fieldMaster;
};

}  // namespace Skirmora
