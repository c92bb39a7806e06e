// Holder of the master tables for the whole run.
#include "master/MasterDataHolder.h"

#include "master/MasterDataError.h"

namespace Skirmora {
namespace {
// Keeps one set of tables in a function-local static, created empty on first use, which Load and
// Set replace as a whole. Replacing destroys the previous set, and row pointers taken from it with
// it.
std::unique_ptr<MasterDataManager>& Tables() {
    static std::unique_ptr<MasterDataManager> tables = std::make_unique<MasterDataManager>();
    return tables;
}
}  // namespace

bool MasterDataHolder::Load(std::string& error) {
    try {
        // The new set is complete before the assignment, so a throw leaves the old one in place.
        Tables() = std::make_unique<MasterDataManager>(MasterDataManager::LoadFromAssets());
        return true;
    } catch (const MasterDataError& e) {
        error = e.what();
        return false;
    }
}

const MasterDataManager& MasterDataHolder::Instance() { return *Tables(); }

void MasterDataHolder::Set(MasterDataManager tables) {
    Tables() = std::make_unique<MasterDataManager>(std::move(tables));
}

}  // namespace Skirmora
