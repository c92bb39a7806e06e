// The one ordered list of what the game wires into the engine: content kinds, scenes and templates.
#pragma once

namespace Skirmora {

class GameSetup {
public:
    // Content kinds first (the catalog's files are parsed by them), then scenes and templates.
    static void Register();
    // Teaches the asset store the game's content kinds: character models, bullets, field layouts and
    // behaviour trees, themes (and the sound effects). Registering again replaces the parsers, so calling it
    // after a store reset is harmless.
    static void RegisterContentKinds();
    // The debug panel's options, registered once the first scene has loaded (every build: headless
    // scripts reach them too; only development builds show the panel).
    static void RegisterDebugOptions();
    // The scene the application opens first.
    static const char* FirstScene() { return "Boot"; }
};

}  // namespace Skirmora
