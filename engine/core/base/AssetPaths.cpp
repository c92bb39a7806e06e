// Finds the assets/ folder; the source-tree fallback lets tests and builds run without installing.
#include "engine/core/base/AssetPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {
std::string gRoot = std::string(SKIRMORA_SOURCE_DIR) + "/assets";

bool IsAssetFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p / "catalog.json", ec);
}
}  // namespace

bool AssetPaths::Locate(const std::string& executablePath, std::vector<std::string>& tried) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    std::vector<fs::path> candidates;
    if (!exe.empty()) {
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(exe.parent_path().parent_path() / "share" / "skirmora" / "assets");
    }
    candidates.push_back(fs::path(SKIRMORA_INSTALL_DATADIR) / "assets");
    candidates.push_back(fs::path(SKIRMORA_SOURCE_DIR) / "assets");
    for (const auto& c : candidates) {
        tried.push_back(c.string());
        if (IsAssetFolder(c)) {
            gRoot = c.string();
            return true;
        }
    }
    return false;
}

void AssetPaths::SetRoot(const std::string& root) { gRoot = root; }
const std::string& AssetPaths::Root() { return gRoot; }
std::string AssetPaths::Path(const std::string& relative) { return gRoot + "/" + relative; }

bool AssetPaths::ReadText(const std::string& relative, std::string& out, std::string& error) {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) {
        error = "cannot read assets/" + relative;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace eng
