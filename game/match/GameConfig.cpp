// Parses the game config ({"charaNameColors": ["#RRGGBB" or "#RRGGBBAA", ...]}) and answers colour look-ups.
#include "match/GameConfig.h"

#include <nlohmann/json.hpp>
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

bool GameConfig::Load(const std::string& relativePath) {
    std::string text;
    std::string error;
    if (!eng::AssetPaths::ReadText(relativePath, text, error)) {
        charaNameColors.clear();
        eng::Log::Error("GameConfig: " + error + "; name labels fall back to white");
        return false;
    }
    return LoadFromText(text, "assets/" + relativePath);
}

bool GameConfig::LoadFromText(const std::string& text, const std::string& fileLabel) {
    charaNameColors.clear();
    const auto fail = [&fileLabel](const std::string& what) {
        eng::Log::Error("GameConfig: " + fileLabel + ": " + what + "; name labels fall back to white");
        return false;
    };

    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message carries the line and column of the fault.
        return fail(e.what());
    }
    if (!root.is_object()) return fail("the top level is not an object");
    const auto field = root.find("charaNameColors");
    if (field == root.end()) return fail("\"charaNameColors\" is missing");
    if (!field->is_array()) return fail("\"charaNameColors\" is not an array");

    std::vector<eng::Color> colors;
    for (std::size_t i = 0; i < field->size(); ++i) {
        const auto& entry = (*field)[i];
        const auto color = entry.is_string() ? eng::Color::FromHex(entry.get<std::string>()) : std::nullopt;
        if (!color) {
            return fail("\"charaNameColors\"[" + std::to_string(i) + "] is " + entry.dump() +
                        ", expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        colors.push_back(*color);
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
