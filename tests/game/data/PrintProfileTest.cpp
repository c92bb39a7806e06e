// The profile printout shows every record readably, marks defaults, and never changes the folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/BuildSettings.h"
#include "data/GameManager.h"
#include "data/PrintProfile.h"
#include "support/ProfileTestFolder.h"

namespace {

class PrintProfileTest : public ProfileTestFolder {
protected:
    // Runs the printout on the test folder and returns its text. The checks for password and salt
    // sit here so that each case, including the damaged file, also proves that neither of them is
    // printed.
    std::string Printed(bool expectedResult = true) {
        std::ostringstream out;
        EXPECT_EQ(Skirmora::PrintProfile(dir, out), expectedResult);
        const std::string text = out.str();
        EXPECT_EQ(text.find(Skirmora::BuildSettings::PrefsPassword), std::string::npos);
        EXPECT_EQ(text.find(Skirmora::BuildSettings::PrefsSalt), std::string::npos);
        return text;
    }
    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(PrintProfileTest, MissingStoreShowsTheFirstRunDefaults) {
    const std::string text = Printed();
    EXPECT_TRUE(Has(text, "No saved profile")) << text;
    EXPECT_TRUE(Has(text, "PlayerPrefsKeySetting (not stored, first-run default shown)")) << text;
    EXPECT_TRUE(Has(text, "\"bgmVolume\": 0.5")) << text;
    EXPECT_TRUE(Has(text, "\"charaId\": 1")) << text;
    // Looking at a profile must not create one: the folder is still empty after the printout.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PrintProfileTest, StoredRecordsAreDecryptedAndADamagedOneIsMarked) {
    CommonLibrary::GameManager manager;
    manager.LoadData();
    manager.PlayerInfo().AddCoin(4321);
    manager.AddChara(CommonLibrary::OwnedCharaData(7));
    manager.SaveData();
    // Replaces one good record after the normal save. The second Save is needed because the
    // printout is given the folder, so the damage has to be in the file and not just in memory.
    Store().Set("PlayerPrefsKeySetting", "abc");
    Store().Save();

    const std::string text = Printed();
    EXPECT_TRUE(Has(text, "Saved profile in " + Store().FilePath())) << text;
    EXPECT_TRUE(Has(text, "PlayerPrefsKeyPlayerInfo (stored)")) << text;
    EXPECT_TRUE(Has(text, "\"coin\": 4321")) << text;
    EXPECT_TRUE(Has(text, "\"charaId\": 7")) << text;
    // The other records are still printed as stored, so a single damaged value does not hide the
    // rest of the profile.
    EXPECT_TRUE(Has(text, "PlayerPrefsKeySetting (unreadable, first-run default shown)")) << text;
}

TEST_F(PrintProfileTest, DamagedStoreFileIsReportedAndLeftInPlace) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // printout opens the file.
    std::ofstream(Store().FilePath()) << "{broken";
    const std::string text = Printed(false);
    EXPECT_TRUE(Has(text, "cannot be read")) << text;
    std::ifstream in(Store().FilePath());
    std::string kept;
    std::getline(in, kept);
    // The broken text must survive unchanged, since replacing it with defaults would destroy
    // whatever could still be recovered by hand.
    EXPECT_EQ(kept, "{broken");
}

}  // namespace
