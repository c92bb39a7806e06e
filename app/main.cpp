// Entry point: runs the game in the window, or headless with --headless.
#include "GameMain.h"

int main(int argc, char** argv) { return app::GameMain(argc, argv); }
