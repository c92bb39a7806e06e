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
    // A game started through PATH gets only its bare name; the system knows where it really is.
    fs::path exe = executablePath.find('/') != std::string::npos ? fs::weakly_canonical(executablePath, ec)
                                                                 : fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe.clear();
    std::vector<fs::path> candidates;
    bool installed = false;
    if (!exe.empty()) {
        const fs::path share = exe.parent_path().parent_path() / "share" / "skirmora";
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(share / "assets");
        installed = fs::is_directory(share, ec);
    }
    // An installed game uses its own copy only: a damaged installation says so instead of quietly
    // running on another installation's files or on the source tree it was built from.
    if (!installed) {
        candidates.push_back(fs::path(SKIRMORA_INSTALL_DATADIR) / "assets");
        candidates.push_back(fs::path(SKIRMORA_SOURCE_DIR) / "assets");
    }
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
