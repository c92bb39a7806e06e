// Scenes built by registered C++ builders; single loads unload all but the persistent scene, additive
// loads add one. A load requested now completes at the end of the frame; its task resumes a frame later.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/async/Task.h"

namespace eng {

class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);

    // Throws std::runtime_error (through the task) for a scene nobody registered.
    static Task<Scene*> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetSceneByName(const std::string& name);
    // Loaded scenes in load order (the persistent scene is not among them).
    static const std::vector<Scene*>& LoadedScenes();
    static Scene* ActiveScene();
    static Scene* PersistentScene();
    // Where a new root object goes: the scene being built, else the active one, else the persistent one.
    static Scene* SceneForNewObjects();

    // The start-up hooks of the run, each run once right after the first scene has loaded (its builder has
    // run). A hook registered again under its name replaces the earlier one.
    static void RunAfterFirstSceneLoad(const std::string& name, std::function<void()> hook);

    // Frame loop, step 7.
    static void CompletePendingLoads();
    static void UnloadEverythingForTests();
};

}  // namespace eng
