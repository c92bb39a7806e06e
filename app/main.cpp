// Entry point: runs the game in the window, or headless with --headless.
int main() { return 0; }
