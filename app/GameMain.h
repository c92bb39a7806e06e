// The executable's body: options, assets, seed, language, trace, then the headless loop or the window.
#pragma once

namespace app {

int GameMain(int argc, char** argv);

}  // namespace app
