// Parsing and checking of catalog.json; nothing here touches the disk.
#include "engine/core/assets/AssetCatalog.h"

#include <nlohmann/json.hpp>

#include "engine/core/base/JsonReader.h"

namespace eng {
namespace {
// A file must stay inside the assets folder, so a catalog can never point the store elsewhere.
bool IsSafeRelativePath(const std::string& file) {
    if (file.empty() || file.front() == '/') return false;
    size_t start = 0;
    // Checks one path segment per pass. With <=, a trailing slash yields a last empty segment;
    // after the final segment start is size + 1, which ends the loop.
    while (start <= file.size()) {
        size_t end = file.find('/', start);
        if (end == std::string::npos) end = file.size();
        // Only a whole segment of two dots is refused: "a/../b" fails, while "a..b/c" passes.
        if (file.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

AssetCatalog AssetCatalog::Parse(const std::string& text, const std::string& sourceName,
                                 std::vector<std::string>& problems) {
    AssetCatalog catalog;
    nlohmann::json doc;
    if (std::string error; !JsonReader::TryParseUnordered(text, doc, error)) {
        problems.push_back(sourceName + ": not valid JSON: " + error);
        return catalog;
    }
    // The order of these tests matters: indexing a non-const json value with a missing key would
    // insert it, and indexing an array by name would throw.
    if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
        problems.push_back(sourceName + ": expected an object with an \"entries\" object");
        return catalog;
    }
    for (const auto& [address, value] : doc["entries"].items()) {
        // Each test guards the next, since the const lookup by key requires an object that has
        // that key.
        const bool wellFormed = value.is_object() && value.contains("kind") && value["kind"].is_string() &&
                                value.contains("file") && value["file"].is_string();
        if (!wellFormed) {
            problems.push_back(sourceName + ": entry \"" + address +
                               "\" needs a string \"kind\" and a string \"file\"");
            continue;
        }
        // The kind is taken as any string here; whether a parser exists for it is not checked at
        // this point.
        Entry entry{value["kind"].get<std::string>(), value["file"].get<std::string>()};
        if (!IsSafeRelativePath(entry.file)) {
            problems.push_back(sourceName + ": entry \"" + address + "\" has file \"" + entry.file +
                               "\" outside the assets folder");
            continue;
        }
        catalog.entries_[address] = std::move(entry);
    }
    return catalog;
}

// The pointer refers to an entry inside this catalog's own map, so it must not be used after the
// catalog is destroyed.
const AssetCatalog::Entry* AssetCatalog::Find(const std::string& address) const {
    auto it = entries_.find(address);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace eng
