// The address book of the asset store: assets/catalog.json maps each address to its kind and file.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace eng {

// catalog.json reads
//   {"entries": {"Chara/Pip": {"kind": "model", "file": "chara/Pip.json"}, ...}}
// "kind" names a parser registered with the store; "file" is relative to the assets folder.
class AssetCatalog {
public:
    struct Entry {
        std::string kind;
        std::string file;
    };

    // Reads the catalog text. A malformed document leaves the catalog empty; a malformed entry is
    // skipped. Each problem is one line in `problems`, naming `sourceName` and the address.
    static AssetCatalog Parse(const std::string& text, const std::string& sourceName,
                              std::vector<std::string>& problems);

    // The entry of `address`, or nullptr when the catalog has none.
    const Entry* Find(const std::string& address) const;
    size_t size() const { return entries_.size(); }
    // Every entry by address, in address order.
    const std::map<std::string, Entry>& Entries() const { return entries_; }

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace eng
