// The authored game config: the name-label colour of each character id, loaded once from assets/config.
#pragma once
#include <string>
#include <vector>

#include "common/SettingsTable.h"
#include "engine/core/base/Color.h"

namespace Skirmora {

class GameConfig {
public:
    static constexpr const char* FILE_PATH = "config/GameConfig.json";

    // Loaded from FILE_PATH on the first call and kept for the rest of the run.
    static GameConfig& Instance();

    GameConfig() = default;

    // Reads a config file below the assets folder. On any problem one error line names the file and
    // the config keeps no colours, so every label falls back to white.
    bool Load(const std::string& relativePath);
    // The same from text already read; `fileLabel` names the source in the error line.
    bool LoadFromText(const std::string& text, const std::string& fileLabel);

    // Element id - 1 of the colour list; opaque white for ids past its end.
    eng::Color GetCharaNameColorById(int id) const;

    const std::vector<eng::Color>& CharaNameColors() const { return charaNameColors; }
    // Replaces the colour list (tests, and the debug panel's tinkering).
    void SetCharaNameColors(std::vector<eng::Color> colors);

    // What the file may hold, read into `colors`.
    static std::vector<SettingsTable::Row> Rows(std::vector<eng::Color>& colors);

private:
    std::vector<eng::Color> charaNameColors;
};

}  // namespace Skirmora
