// The run's master tables: loaded once at start (a bad table stops the game with its message) and shared
// read-only by every scene.
#pragma once
#include <memory>
#include <string>

#include "master/MasterDataManager.h"

namespace Skirmora {

class MasterDataHolder {
public:
    // Loads the tables from the assets folder; false with the loader's one message on a problem.
    static bool Load(std::string& error);
    // The loaded tables (empty tables before Load).
    static const MasterDataManager& Instance();
    // Tests install tables of their own.
    static void Set(MasterDataManager tables);
};

}  // namespace Skirmora
