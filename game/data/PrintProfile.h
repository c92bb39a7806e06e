// Shows the saved profile of a data folder in readable form, for players and support; never the cipher key.
#pragma once
#include <ostream>
#include <string>

namespace Skirmora {

// Prints the three stored records as JSON, each marked stored, damaged, unreadable or first-run default.
// Reads the folder without changing it. False when the folder cannot be used, or the file or any record in
// it is damaged.
bool PrintProfile(const std::string& dataDir, std::ostream& out);

}  // namespace Skirmora
