// Parses the game config ({"charaNameColors": ["#RRGGBB" or "#RRGGBBAA", ...]}) and answers colour look-ups.
#include "match/GameConfig.h"

#include <utility>

#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"

namespace Skirmora {

GameConfig& GameConfig::Instance() {
    // Never freed: labels may still ask for colours while the run shuts down.
    static GameConfig* instance = [] {
        auto* config = new GameConfig();
        config->Load(FILE_PATH);
        return config;
    }();
    return *instance;
}

namespace {
constexpr const char* FALLBACK = "name labels fall back to white";
}

std::vector<SettingsTable::Row> GameConfig::Rows(std::vector<eng::Color>& colors) {
    // The first colour is the player's (id 1), then the enemies' in spawn order.
    return {SettingsTable::Row::RequiredColours("charaNameColors", colors)};
}

bool GameConfig::Load(const std::string& relativePath) {
    std::string text;
    std::string error;
    if (!eng::AssetPaths::ReadText(relativePath, text, error)) {
        charaNameColors.clear();
        eng::Log::Error("GameConfig: " + error + "; " + FALLBACK);
        return false;
    }
    return LoadFromText(text, "assets/" + relativePath);
}

bool GameConfig::LoadFromText(const std::string& text, const std::string& fileLabel) {
    charaNameColors.clear();
    std::vector<eng::Color> colors;
    std::string error;
    if (!SettingsTable::ReadText(text, Rows(colors), error)) {
        eng::Log::Error("GameConfig: " + fileLabel + ": " + error + "; " + FALLBACK);
        return false;
    }
    charaNameColors = std::move(colors);
    return true;
}

eng::Color GameConfig::GetCharaNameColorById(int id) const {
    // Ids start at 1 (the player); an id of 0 or less names nobody and gets white as well.
    if (id < 1 || static_cast<std::size_t>(id) > charaNameColors.size()) return eng::Color::White();
    return charaNameColors[static_cast<std::size_t>(id) - 1];
}

void GameConfig::SetCharaNameColors(std::vector<eng::Color> colors) { charaNameColors = std::move(colors); }

}  // namespace Skirmora
