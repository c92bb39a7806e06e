// Test fixture: a throw-away assets folder with its own catalog, and a store that knows two kinds.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/core/assets/AssetStore.h"
#include "engine/core/assets/ObjectTemplate.h"
#include "engine/core/base/AssetPaths.h"
#include "support/Harness.h"

namespace testing_support {

struct TextAsset {
    std::string text;
};

// Counts its wakes, so a test can tell a prototype (never woken) from a live copy.
struct Marker : eng::Component {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class AssetFolderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        oldRoot = eng::AssetPaths::Root();
        root = std::filesystem::temp_directory_path() /
               ("skirmora-assets-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        eng::AssetPaths::SetRoot(root.string());
        eng::AssetStore::ResetForTests();
        builds = std::make_shared<int>(0);
        Marker::awakes = 0;
        // Text files become TextAssets; one reading "bad" is a broken file.
        eng::AssetStore::RegisterKind<TextAsset>(
            "text", [b = builds](const std::string& bytes, const eng::AssetStore::AssetInfo&) {
                if (bytes == "bad") throw std::runtime_error("broken text");
                ++*b;
                return std::make_shared<TextAsset>(TextAsset{bytes});
            });
        // A template file names its root object; the copy carries a Marker when the file says so.
        eng::AssetStore::RegisterKind<eng::ObjectTemplate>(
            "template", [b = builds](const std::string& bytes, const eng::AssetStore::AssetInfo& info) {
                ++*b;
                const bool marked = bytes.find("marked") != std::string::npos;
                return std::make_shared<eng::ObjectTemplate>(
                    info.address, [marked, name = bytes](eng::Transform* parent) {
                        auto* go = eng::GameObject::Create(name, parent);
                        if (marked) go->AddComponent<Marker>();
                        return go;
                    });
            });
        WriteCatalog(R"({"entries":{
            "Text/A": {"kind": "text", "file": "text/a.txt"},
            "Text/Bad": {"kind": "text", "file": "text/bad.txt"},
            "Text/Missing": {"kind": "text", "file": "text/missing.txt"},
            "Model/Marked": {"kind": "template", "file": "model/marked.txt"},
            "Model/Plain": {"kind": "template", "file": "model/plain.txt"},
            "Odd/Kind": {"kind": "sculpture", "file": "text/a.txt"}}})");
        WriteFile("text/a.txt", "alpha");
        WriteFile("text/bad.txt", "bad");
        WriteFile("model/marked.txt", "marked");
        WriteFile("model/plain.txt", "plain");
    }
    void TearDown() override {
        eng::AssetStore::ResetForTests();
        eng::AssetPaths::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }
    void WriteCatalog(const std::string& json) { WriteFile("catalog.json", json); }
    void WriteFile(const std::string& relative, const std::string& content) {
        auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // The message a finished task failed with ("" when it succeeded).
    template <class T>
    static std::string FailureOf(eng::Task<T>& task) {
        try {
            task.Result();
        } catch (const eng::OperationCanceledException&) {
            return "canceled";
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    std::filesystem::path root;
    std::string oldRoot;
    std::shared_ptr<int> builds;  // how many objects the parsers built
};

}  // namespace testing_support
