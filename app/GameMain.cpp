// Start-up order: parse, find assets, seed, language, trace, register the game, open "Boot", run.
#include "GameMain.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "FrameDriver.h"
#include "GameSetup.h"
#include "Options.h"
#include "TreeDump.h"
#include "WindowRunner.h"
#include "arena/FieldManager.h"
#include "chara/EnemyManager.h"
#include "data/PrintProfile.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/FrameBackend.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Trace.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/storage/PreferencesStore.h"
#include "master/MasterDataHolder.h"
#include "match/MainGameModel.h"

namespace app {
namespace {
std::string gDataDir;

void ReplaceAll(std::string& line, const std::string& from, const std::string& to) {
    for (size_t pos; !from.empty() && (pos = line.find(from)) != std::string::npos;)
        line.replace(pos, from.size(), to);
}

std::string Sanitised(std::string line) {
    // The trace never carries this machine's folders, so runs in two places compare equal.
    ReplaceAll(line, eng::AssetPaths::Root(), "assets");
    ReplaceAll(line, gDataDir, "<data-dir>");
    return line;
}
}  // namespace

int GameMain(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "skirmora: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }

    if (!options.assetsDir.empty()) {
        eng::AssetPaths::SetRoot(options.assetsDir);
        std::ifstream probe(eng::AssetPaths::Path("catalog.json"));
        if (!probe) {
            std::fprintf(stderr, "skirmora: no readable asset folder at %s\n", options.assetsDir.c_str());
            return 1;
        }
    } else {
        std::vector<std::string> tried;
        if (!eng::AssetPaths::Locate(argv[0], tried)) {
            std::string list;
            for (auto& t : tried) list += (list.empty() ? "" : ", ") + t;
            std::fprintf(stderr, "skirmora: no asset folder found (tried %s)\n", list.c_str());
            return 1;
        }
    }

    const std::string dataDir =
        options.dataDir.empty() ? eng::PreferencesStore::DefaultDataDir() : options.dataDir;
    gDataDir = dataDir;
    if (options.printProfile) return Skirmora::PrintProfile(dataDir, std::cout) ? 0 : 1;

    const auto seed =
        options.seed
            ? *options.seed
            : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::Random::Seed(seed);
    eng::Application::SetSystemLanguage(eng::Application::DetectSystemLanguage(options.lang));
    eng::Application::SetHeadless(options.headless);

    std::unique_ptr<std::ofstream> traceFile;
    if (!options.traceFile.empty()) {
        std::ostream* out = &std::cout;
        if (options.traceFile != "-") {
            traceFile = std::make_unique<std::ofstream>(options.traceFile);
            if (!*traceFile) {
                std::fprintf(stderr, "skirmora: cannot write trace %s\n", options.traceFile.c_str());
                return 1;
            }
            out = traceFile.get();
        }
        eng::Trace::SetSink([out](const std::string& line) { *out << line << '\n'; });
        eng::Log::SetListener([](const std::string& level, const std::string& line) {
            eng::Trace::Emit("log", {{"level", level}, {"message", Sanitised(line)}});
        });
    }

    eng::PreferencesStore::Instance().Open(dataDir);

    FrameDriver driver(options);
    if (!driver.LoadScript(error)) {
        std::fprintf(stderr, "skirmora: %s\n", error.c_str());
        return 2;
    }

    if (!Skirmora::MasterDataHolder::Load(error)) {
        std::fprintf(stderr, "skirmora: %s\n", error.c_str());
        return 1;
    }
    if (!options.field.empty()) {
        // An address the field table does not know is a bad argument, not a reason to play another field.
        std::string known;
        bool found = false;
        for (const auto& row : Skirmora::MasterDataHolder::Instance().FieldMaster()) {
            found = found || row.ResourceName() == options.field;
            known += (known.empty() ? "" : ", ") + row.ResourceName();
        }
        if (!found) {
            std::fprintf(stderr, "skirmora: --field: no field \"%s\" (known: %s)\n%s", options.field.c_str(),
                         known.c_str(), Usage());
            return 2;
        }
    }
    Skirmora::FieldManager::forcedField = options.field;
    if (options.enemyLevel == "Weak") Skirmora::EnemyManager::forcedLevel = Skirmora::EnemyAi::Weak;
    if (options.enemyLevel == "Normal") Skirmora::EnemyManager::forcedLevel = Skirmora::EnemyAi::Normal;
    if (options.enemyLevel == "Strong") Skirmora::EnemyManager::forcedLevel = Skirmora::EnemyAi::Strong;
    Skirmora::MainGameModel::Instance()->Initialize();  // a run in the same process starts from a clean model
    Skirmora::GameSetup::Register();
    eng::SceneManager::LoadSceneAsync(Skirmora::GameSetup::FirstScene()).Forget();

    const eng::FrameStep step = [&driver](float realDelta) { return driver.Step(realDelta); };
    int code = options.headless ? eng::HeadlessBackend().Run(step) : RunWindow(options, step);
    if (driver.exitCode() != 0) {
        std::fprintf(stderr, "skirmora: %s\n", driver.error().c_str());
        code = driver.exitCode();
    }
    if (options.headless && options.stats)
        std::fprintf(stderr, "skirmora: %s\n", driver.StatsReport().c_str());
    if (options.dumpTree)
        for (const auto& line : TreeDump::Lines()) std::cout << line << '\n';
    std::cout.flush();
    eng::Loop::Shutdown();
    eng::Trace::SetSink(nullptr);
    eng::Log::SetListener(nullptr);
    return code;
}

}  // namespace app
