// Lookups over the match tables; a miss gives nothing rather than an error, and nothing is logged.
#include "master/MasterDataManager.h"

#include <utility>

namespace Skirmora {

// Takes over three tables by move and answers lookups with pointers straight into their row
// vectors. Those pointers hold only while the vectors live unchanged; an unknown id or an empty
// table gives nullptr.
MasterDataManager::MasterDataManager(::Skirmora::CharaMaster charas, ::Skirmora::CharaNameMaster charaNames,
                                     ::Skirmora::FieldMaster fields)
    : charaMaster(std::move(charas)),
      charaNameMaster(std::move(charaNames)),
      fieldMaster(std::move(fields)) {}

MasterDataManager MasterDataManager::LoadFromAssets() {
    // C++ leaves the order of these three loads open, so with several bad tables the one reported
    // is not fixed.
    return MasterDataManager(::Skirmora::CharaMaster::LoadFromAssets(),
                             ::Skirmora::CharaNameMaster::LoadFromAssets(),
                             ::Skirmora::FieldMaster::LoadFromAssets());
}

std::string MasterDataManager::GetRandomCharaName() const {
    const auto* row = PickRandom(charaNameMaster.param);
    return row != nullptr ? row->Name() : std::string();
}

const ::Skirmora::CharaMaster::Param* MasterDataManager::GetCharaMasterById(int charaId) const {
    for (const auto& row : charaMaster.param) {
        // Ids are not checked for duplicates here; a later row with the same id is never reached.
        if (row.Id() == charaId) return &row;
    }
    return nullptr;
}

const ::Skirmora::CharaMaster::Param* MasterDataManager::GetRandomChara() const {
    return PickRandom(charaMaster.param);
}

const ::Skirmora::FieldMaster::Param* MasterDataManager::GetRandomField() const {
    return PickRandom(fieldMaster.param);
}

}  // namespace Skirmora
