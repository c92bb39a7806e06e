// Start-up order: parse, find assets, seed, language, trace, register the game, open "Boot", run.
#include "GameMain.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "ContentCheck.h"
#include "FrameDriver.h"
#include "GameSetup.h"
#include "Options.h"
#include "ServiceSetup.h"
#include "TreeDump.h"
#include "WindowRunner.h"
#include "arena/FieldManager.h"
#include "chara/EnemyManager.h"
#include "common/TapEffectManager.h"
#include "data/PrintProfile.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/FrameBackend.h"
#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/audio/WavWriter.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Trace.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/storage/PreferencesStore.h"
#include "master/MasterDataHolder.h"
#include "match/MainGameModel.h"
#include "sound/SoundManager.h"

namespace app {
namespace {
std::string gDataDir;

void ReplaceAll(std::string& line, const std::string& from, const std::string& to) {
    for (size_t pos; !from.empty() && (pos = line.find(from)) != std::string::npos;)
        line.replace(pos, from.size(), to);
}

// The trace's file, or standard output; a failed write is reported once and makes the run exit 1.
struct TraceOutput {
    std::FILE* file = nullptr;
    std::string name;
    int error = 0;

    void Write(const std::string& line) {
        if (error != 0) return;
        errno = 0;
        if (std::fputs(line.c_str(), file) < 0 || std::fputc('\n', file) == EOF) Failed();
    }
    // Pushes out what is buffered; the error flag also catches a flush that another writer of standard
    // output (std::cout) made fail.
    void Flush() {
        errno = 0;
        if (file != nullptr && error == 0 && (std::fflush(file) != 0 || std::ferror(file) != 0)) Failed();
    }
    // Flushes (and closes a file); false once any write failed.
    bool Finish() {
        Flush();
        if (file != nullptr && file != stdout && std::fclose(file) != 0 && error == 0) Failed();
        file = nullptr;
        return error == 0;
    }
    void Failed() {
        error = errno != 0 ? errno : EIO;
        std::fprintf(stderr, "skirmora: cannot write the trace to %s: %s\n", name.c_str(),
                     std::strerror(error));
    }
};

std::string Sanitised(std::string line) {
    // The trace never carries this machine's folders, so runs in two places compare equal.
    ReplaceAll(line, eng::AssetPaths::Root(), "assets");
    ReplaceAll(line, gDataDir, "<data-dir>");
    return line;
}
// What the player or a test asks to see that the game itself never switches on.
void ApplyDisplayOptions(const Options& options) {
    if (options.safeArea.size() == 4) {
        const auto& a = options.safeArea;
        eng::Screen::SimulateSafeArea(eng::ScreenRect{static_cast<float>(a[0]), static_cast<float>(a[1]),
                                                      static_cast<float>(a[2]), static_cast<float>(a[3])});
    }
    if (options.tapEffects)
        if (auto* tap = CommonLibrary::TapEffectManager::Instance()) tap->SetIsActive(true);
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

    auto trace = std::make_shared<TraceOutput>();
    if (!options.traceFile.empty()) {
        trace->name = options.traceFile == "-" ? "standard output" : options.traceFile;
        trace->file = options.traceFile == "-" ? stdout : std::fopen(options.traceFile.c_str(), "w");
        if (trace->file == nullptr) {
            std::fprintf(stderr, "skirmora: cannot write trace %s: %s\n", options.traceFile.c_str(),
                         std::strerror(errno));
            return 1;
        }
        eng::Trace::SetSink([trace](const std::string& line) { trace->Write(line); });
        eng::Log::SetListener([](const std::string& level, const std::string& line) {
            eng::Trace::Emit("log", {{"level", level}, {"message", Sanitised(line)}});
        });
    }
    // Whatever way the run ends from here, the trace is flushed and its failure counted.
    auto finishTrace = [&trace](int code) {
        eng::Trace::SetSink(nullptr);
        eng::Log::SetListener(nullptr);
        return trace->Finish() || code != 0 ? code : 1;
    };

    // A folder that can never be saved to, or that another running game holds, would lose every match
    // played; the store has said why in one line.
    const auto opened = eng::PreferencesStore::Instance().Open(dataDir);
    if (opened == eng::PreferencesStore::OpenResult::NoFolder ||
        opened == eng::PreferencesStore::OpenResult::InUse)
        return finishTrace(1);
    if (!SetUpServices(options, dataDir, error)) {
        std::fprintf(stderr, "skirmora: %s\n", error.c_str());
        return finishTrace(2);
    }

    FrameDriver driver(options);
    if (!driver.LoadScript(error)) {
        std::fprintf(stderr, "skirmora: %s\n", error.c_str());
        return finishTrace(2);
    }

    if (!Skirmora::MasterDataHolder::Load(error)) {
        std::fprintf(stderr, "skirmora: %s\n", error.c_str());
        return finishTrace(1);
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
    // The window's sound device plays 16-bit buffers, so its clips are kept as 16-bit from the start; only
    // the software mixer (headless) renders the decoded floats, and only for --audio-out: without it the
    // mixer moves sources on by their clips' lengths alone, so nothing is decoded.
    // Set either way: a run in the same process must not inherit the last run's choice.
    if (!options.headless)
        eng::AudioClip::SetStorage(eng::AudioClip::Storage::Pcm16);
    else
        eng::AudioClip::SetStorage(options.audioOut.empty() ? eng::AudioClip::Storage::LengthOnly
                                                            : eng::AudioClip::Storage::Float);
    Skirmora::MainGameModel::Instance()->Initialize();  // a run in the same process starts from a clean model
    Skirmora::GameSetup::Register();
    // A run that could never play must not start (and, headless, must not look like success).
    if (!Skirmora::ContentCheck::Run(error)) {
        std::fprintf(stderr, "skirmora: %s\n", error.c_str());
        return 1;
    }
    CommonLibrary::SoundManager::CreateInstance();  // before the first scene, for the run
    eng::SceneManager::LoadSceneAsync(Skirmora::GameSetup::FirstScene()).Forget();
    ApplyDisplayOptions(options);

    // Headless, the software mixer's output of the whole run goes to the file.
    eng::WavWriter wav;
    if (options.headless && !options.audioOut.empty()) {
        if (!wav.Open(options.audioOut, eng::Audio::OUTPUT_RATE, error)) {
            std::fprintf(stderr, "skirmora: %s\n", error.c_str());
            return 1;
        }
        eng::Audio::SetSink([&wav](const float* samples, int frames) { wav.Write(samples, frames); });
    }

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
    trace->Flush();  // before std::cout's flush, which would take the trace's write error with it
    std::cout.flush();
    eng::Audio::SetSink(nullptr);
    if (!wav.Close()) {
        std::fprintf(stderr, "skirmora: writing %s failed\n", options.audioOut.c_str());
        code = code ? code : 1;
    }
    eng::Loop::Shutdown();
    return finishTrace(code);
}

}  // namespace app
