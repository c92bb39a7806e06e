// Where the game's authored files live: the assets/ folder found at start (or given by --assets).
#pragma once
#include <string>
#include <vector>

namespace eng {

class AssetPaths {
public:
    // Looks beside the executable and in the share/skirmora/ of its prefix; an executable that is not an
    // installed one (no share/skirmora beside its bin/) also looks under the configured install prefix,
    // then in the source tree it was built from.
    // Returns false and fills `tried` when no folder is found.
    static bool Locate(const std::string& executablePath, std::vector<std::string>& tried);
    static void SetRoot(const std::string& root);
    static const std::string& Root();
    // Root() + "/" + relative; relative never starts with '/'.
    static std::string Path(const std::string& relative);
    // Reads a whole file below the root; false (and `error` names the file) when it cannot be read.
    static bool ReadText(const std::string& relative, std::string& out, std::string& error);
};

}  // namespace eng
