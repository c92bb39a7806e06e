// Shows the saved profile of a data folder in readable form, for players and support; never the cipher key.
#pragma once
#include <ostream>
#include <string>

namespace Skirmora {

// Prints the three stored records as JSON, each marked stored or first-run default. Reads the folder
// without changing it. False when a store file exists but cannot be read.
bool PrintProfile(const std::string& dataDir, std::ostream& out);

}  // namespace Skirmora
