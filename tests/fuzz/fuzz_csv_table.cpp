// Fuzz target: the master tables; the first byte picks the table, the rest is its export.
#include "FuzzSupport.h"
#include "master/CharaMaster.h"
#include "master/CharaNameMaster.h"
#include "master/FieldMaster.h"
#include "master/LocalizationData.h"
#include "master/MasterDataError.h"
#include "master/MasterTableLoader.h"
#include "master/ViralBannerMaster.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    if (text.empty()) return 0;
    const std::string body = text.substr(1);
    using Skirmora::MasterTableLoader;
    try {
        switch (static_cast<unsigned char>(text[0]) % 5) {
            case 0:
                MasterTableLoader::Parse<Skirmora::CharaMaster>(body, "t.csv");
                break;
            case 1:
                MasterTableLoader::Parse<Skirmora::CharaNameMaster>(body, "t.csv");
                break;
            case 2:
                MasterTableLoader::Parse<Skirmora::FieldMaster>(body, "t.csv");
                break;
            case 3:
                MasterTableLoader::Parse<Skirmora::LocalizationData>(body, "t.csv");
                break;
            default:
                MasterTableLoader::Parse<Skirmora::ViralBannerMaster>(body, "t.csv");
                break;
        }
    } catch (const Skirmora::MasterDataError&) {
        // The one error a table may stop the game with; anything else escaping is a finding.
    }
    return 0;
}
