// A throw-away data folder with the game's preferences store opened on it, for the profile tests.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/AesManager.h"
#include "engine/core/base/Log.h"
#include "engine/core/storage/PreferencesStore.h"

class ProfileTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/profile-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        eng::Log::SetQuiet(true);
        eng::Log::Clear();
        Store().Open(dir);
    }
    void TearDown() override {
        eng::Log::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }

    static eng::PreferencesStore& Store() { return eng::PreferencesStore::Instance(); }
    // Stores `plainText` the way the game stores a record, bypassing the record types.
    static void StorePlain(const std::string& key, const std::string& plainText) {
        Store().Set(key, CommonLibrary::AesManager::EncryptString(plainText));
    }
    static std::string StoredPlain(const std::string& key) {
        return CommonLibrary::AesManager::DecryptString(Store().Get(key)).value_or("<undecryptable>");
    }

    std::string dir;
};
