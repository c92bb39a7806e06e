// The start-up check of everything a match loads, so a broken file stops the game before any scene.
#pragma once
#include <string>

namespace Skirmora {

class ContentCheck {
public:
    // Every catalog file builds with its kind's reader, every address the master tables name is in the
    // catalog with the kind they need, and every enemy's tree is a behaviour tree. False with `problem`
    // naming the file, and the row and column (or line and column) of the first problem. Needs
    // GameSetup::Register and MasterDataHolder::Load done.
    static bool Run(std::string& problem);
};

}  // namespace Skirmora
