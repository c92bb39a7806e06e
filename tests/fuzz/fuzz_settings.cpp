// Fuzz target: the camera, swipe and game-config settings files (their readers return false, never throw).
#include "FuzzSupport.h"
#include "arena/CameraManager.h"
#include "common/SwipeManager.h"
#include "match/GameConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    std::string error;
    Skirmora::CameraManager::Settings camera;
    Skirmora::CameraManager::ParseSettings(text, camera, error);
    CommonLibrary::SwipeManager::Settings swipe;
    CommonLibrary::SwipeManager::ParseSettings(text, swipe, error);
    Skirmora::GameConfig config;
    config.LoadFromText(text, "config/Fuzz.json");
    return 0;
}
