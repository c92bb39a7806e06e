// Building every catalog file once and following the addresses the tables and enemy files name.
#include "ContentCheck.h"

#include <exception>

#include "chara/EnemyTemplate.h"
#include "engine/core/assets/AssetCatalog.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/base/AssetPaths.h"
#include "master/MasterDataHolder.h"

namespace Skirmora {
namespace {

// The column's position in the export, counted from 1.
template <class Row>
int ColumnOf(const char* name) {
    const auto& columns = Row::Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].Rule().name == name) return static_cast<int>(i) + 1;
    // Positions start at 1, so 0 can only mean that no column has this name.
    return 0;
}

// `address` must be a catalog entry of `kind`; the cell sits at data row `index` (the header is row 1
// and no shipped cell spans lines).
template <class Row>
bool CheckAddress(const std::string& file, std::size_t index, const char* column, const std::string& address,
                  const char* kind, std::string& problem) {
    // The message branch treats an empty kind as an address the catalog does not hold, which is
    // why the two failures are worded differently. The row number adds 1 for the header and 1 for
    // counting from 1, so index 0 is reported as row 2.
    const std::string found = eng::AssetStore::KindOf(address);
    if (found == kind) return true;
    problem = file + " row " + std::to_string(index + 2) + ", column " +
              std::to_string(ColumnOf<Row>(column)) + " (" + column + "): " +
              (found.empty() ? "no asset at address \"" + address + "\" in assets/catalog.json"
                             : "\"" + address + "\" is a " + found + ", not a " + kind);
    return false;
}

// Stops at the first bad cell, going row by row and, within a character row, model before bullet.
// `problem` is written only on failure, and the column names passed here must match those in the
// row type's Columns() for the message to point at the right column.
bool CheckTables(std::string& problem) {
    const MasterDataManager& tables = MasterDataHolder::Instance();
    const std::string charaFile = std::string("assets/") + CharaMaster::ASSET_PATH;
    for (std::size_t i = 0; i < tables.CharaMaster().size(); ++i) {
        const CharaMaster::Param& row = tables.CharaMaster()[i];
        if (!CheckAddress<CharaMaster::Param>(charaFile, i, "charaResourceName", row.CharaResourceName(),
                                              "model", problem) ||
            !CheckAddress<CharaMaster::Param>(charaFile, i, "bulletResourceName", row.BulletResourceName(),
                                              "bullet", problem))
            return false;
    }
    const std::string fieldFile = std::string("assets/") + FieldMaster::ASSET_PATH;
    for (std::size_t i = 0; i < tables.FieldMaster().size(); ++i)
        if (!CheckAddress<FieldMaster::Param>(fieldFile, i, "resourceName",
                                              tables.FieldMaster()[i].ResourceName(), "field", problem))
            return false;
    return true;
}

bool CheckEnemyTrees(std::string& problem) {
    std::string text;
    // The catalog is read again here because this check needs the entries themselves, to pick out
    // the enemy files by kind.
    if (!eng::AssetPaths::ReadText("catalog.json", text, problem)) return false;
    std::vector<std::string> ignored;  // the catalog check has reported these already
    const eng::AssetCatalog catalog = eng::AssetCatalog::Parse(text, "", ignored);
    for (const auto& [address, entry] : catalog.Entries()) {
        if (entry.kind != EnemyTemplate::KIND) continue;
        std::string bytes;
        if (!eng::AssetPaths::ReadText(entry.file, bytes, problem)) return false;
        // The parse result is used without a test because Run gets here only after CheckCatalog
        // has succeeded. Calling this check on its own would drop that precondition.
        const std::string tree = EnemyTemplate::Parse(bytes, entry.file)->treeAddress;
        const std::string kind = eng::AssetStore::KindOf(tree);
        if (kind != "behaviour_tree") {
            problem = "assets/" + entry.file + ": \"tree\" names " +
                      (kind.empty() ? "no asset at address \"" + tree + "\" in assets/catalog.json"
                                    : "\"" + tree + "\", a " + kind + ", not a behaviour tree");
            return false;
        }
    }
    return true;
}

}  // namespace

// The order matters: && stops at the first failure, so `problem` keeps the message of the check
// that failed, and the enemy trees are followed only once the catalog check has passed.
bool ContentCheck::Run(std::string& problem) {
    return eng::AssetStore::CheckCatalog(problem) && CheckTables(problem) && CheckEnemyTrees(problem);
}

}  // namespace Skirmora
