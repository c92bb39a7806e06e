// Test fixture for the player: the combat fixture's assets plus a two-tile field and two themes, a profile
// folder, tables with two characters and that field, the sound manager, and a built player manager and
// field manager.
#pragma once
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "arena/FieldManager.h"
#include "arena/FieldTemplates.h"
#include "chara/PlayerManager.h"
#include "data/GameManager.h"
#include "engine/core/audio/WavWriter.h"
#include "engine/core/storage/PreferencesStore.h"
#include "master/MasterTableLoader.h"
#include "sound/SoundFiles.h"
#include "sound/SoundManager.h"
#include "support/CombatFixture.h"

namespace testing_support {

class PlayerTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        char pattern[] = "/tmp/player-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        profileDir = pattern;
        eng::PreferencesStore::Instance().Open(profileDir);
        Skirmora::FieldTemplates::Register();
        WriteCatalog(R"({"entries":{
            "Chara/Test": {"kind": "testmodel", "file": "chara/test.txt"},
            "Chara/Faceless": {"kind": "testmodel", "file": "chara/faceless.txt"},
            "Bullet/Test": {"kind": "bullet", "file": "bullet/test.json"},
            "Bullet/Other": {"kind": "bullet", "file": "bullet/test.json"},
            "Field/Pair": {"kind": "field", "file": "fields/pair.json"},
            "Chara/TestTheme": {"kind": "bgm", "file": "sound/bgm/TestTheme.json"},
            "Chara/FacelessTheme": {"kind": "bgm", "file": "sound/bgm/FacelessTheme.json"}}})");
        // The player's own effects, a tenth of a second of quiet each, listed before the effects register.
        for (const char* name : {"Shot", "Charge", "TileWarning"}) {
            WriteFile(std::string("sound/se/") + name + ".json",
                      std::string(R"({"clip": "se/)") + name + R"(.wav", "localVolume": 0.6})");
            eng::WavWriter wav;
            std::string error;
            ASSERT_TRUE(wav.Open((root / "sound/se" / (std::string(name) + ".wav")).string(), 48000, error));
            const std::vector<float> quiet(2 * 4800, 0.01f);
            wav.Write(quiet.data(), 4800);
        }
        // Each character's theme: a second of quiet tone with a loop section.
        CommonLibrary::SoundFiles::Register();
        CommonLibrary::SoundManager::CreateInstance();
        for (const char* name : {"TestTheme", "FacelessTheme"}) {
            WriteFile(
                std::string("sound/bgm/") + name + ".json",
                std::string(R"({"bgm": "bgm/)") + name + R"(.wav", "introLength": 0.2, "endLength": 0.6})");
            eng::WavWriter wav;
            std::string error;
            ASSERT_TRUE(wav.Open((root / "sound/bgm" / (std::string(name) + ".wav")).string(), 48000, error));
            std::vector<float> tone(2 * 48000);
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = 0.1f * std::sin(static_cast<float>(i / 2) * 0.03f);
            wav.Write(tone.data(), 48000);
        }
        // Two 2 x 2 tiles side by side, a start point on each.
        WriteFile("fields/pair.json", R"({"tileSize": [2, 1, 2], "shape": "box",
            "tiles": [{"name": "A", "x": 0, "z": 0}, {"name": "B", "x": 2, "z": 0}],
            "groups": [["A"], ["B"]], "startPoints": [[0, 0], [2, 0]]})");
        using Skirmora::MasterTableLoader;
        const std::string charas =
            "id,name,charaResourceName,bulletResourceName,unlockCondition,unlockConditionCount,moveSpeed,"
            "vitality,chargeSpeed,bulletSpeed,bulletPower,bodyColor,bulletColor,accessory\n"
            "1,Test,Chara/Test,Bullet/Test,0,0,4,1,1,6,1,#FFFFFF,#FFFFFF,hat\n"
            "2,Faceless,Chara/Faceless,Bullet/Other,1,100,5,1,2,6,1,#000000,#000000,hat\n";
        master = Skirmora::MasterDataManager(
            MasterTableLoader::Parse<Skirmora::CharaMaster>(charas, "c.csv"),
            MasterTableLoader::Parse<Skirmora::CharaNameMaster>("name\nBob\n", "n.csv"),
            MasterTableLoader::Parse<Skirmora::FieldMaster>("id,name,resourceName\n1,Pair,Field/Pair\n",
                                                            "f.csv"));
        fieldManager = Skirmora::FieldManager::Build(nullptr, &master);
        playerManager = Skirmora::PlayerManager::Build(nullptr, &master);
        player = playerManager->playerController.get();
    }
    void TearDown() override {
        CombatTest::TearDown();
        std::filesystem::remove_all(profileDir);
    }

    static void ChooseChara(int charaId) {
        CommonLibrary::GameManager::Instance()->PlayerInfo().SetCurrentCharaId(charaId);
    }

    // Runs a task of loads to its end (each load completes a frame later).
    static void Await(eng::Task<>& task) {
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) StepFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    // The field, then the player on it, as the match scene sets them up.
    void InitializeAll() {
        auto field = fieldManager->Initialize();
        Await(field);
        auto players = playerManager->Initialize(fieldManager);
        Await(players);
    }

    // The match is on and the player runs, holding a fresh bullet.
    void StartRunning() {
        InitializeAll();
        StartMatch({1});
        playerManager->StartBattle();
        StepFrames(1);
        ASSERT_TRUE(player->IsMoving());
        ASSERT_NE(player->HeldBullet(), nullptr);
        // Start points face the field's middle; the turns below are measured from facing +z.
        player->transform().SetRotation(eng::Quat(1, 0, 0, 0));
    }

    float SpeedParameter() const {
        return player->gameObject().GetComponentInChildren<eng::Animator>()->GetFloat("Speed");
    }

    std::string profileDir;
    Skirmora::MasterDataManager master;
    Skirmora::FieldManager* fieldManager = nullptr;
    Skirmora::PlayerManager* playerManager = nullptr;
    Skirmora::PlayerController* player = nullptr;
};

}  // namespace testing_support
