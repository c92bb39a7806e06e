// The game's fixed constants and the enemy-strength rule; the store and ad ids come from the build settings.
#pragma once
#include <array>
#include <cstdint>

#include "common/BuildSettings.h"
#include "match/EnemyAi.h"

namespace Skirmora {

class Define {
public:
    Define() = delete;

    // The player's character id in every match; computer characters count up from 2, and 0 is nobody.
    static constexpr int PLAYER_CHARA_ID = 1;
    // The character a new profile owns and plays (a row of the character table).
    static constexpr int STARTER_CHARA_ID = 1;

    // Store pages. Bound by reference so they are valid before any other static is initialised.
    static constexpr const char* const& IOS_STORE_URL = BuildSettings::IosStoreUrl;
    static constexpr const char* const& ANDROID_STORE_URL = BuildSettings::AndroidStoreUrl;

    // Keys of the saved records in the preferences.
    static constexpr const char* PREFS_KEY_PLAYERINFO = "PlayerPrefsKeyPlayerInfo";
    static constexpr const char* PREFS_KEY_SETTING = "PlayerPrefsKeySetting";
    static constexpr const char* PREFS_KEY_OWNEDCHARALIST = "PlayerPrefsKeyOwnedCharaList";

    // The mobile ads network: application and unit ids per platform, release and test.
    static constexpr const char* const& ADNET_IOS_APPID = BuildSettings::AdnetIosAppId;
    static constexpr const char* const& ADNET_ANDROID_APPID = BuildSettings::AdnetAndroidAppId;
    static constexpr const char* const& ADNET_IOS_BANNERID = BuildSettings::AdnetIosBannerId;
    static constexpr const char* const& ADNET_IOS_INTERID = BuildSettings::AdnetIosInterId;
    static constexpr const char* const& ADNET_IOS_MOVIEAD = BuildSettings::AdnetIosMovieAd;
    static constexpr const char* const& ADNET_ANDROID_BANNERID = BuildSettings::AdnetAndroidBannerId;
    static constexpr const char* const& ADNET_ANDROID_INTERID = BuildSettings::AdnetAndroidInterId;
    static constexpr const char* const& ADNET_ANDROID_MOVIEAD = BuildSettings::AdnetAndroidMovieAd;
    static constexpr const char* const& ADNET_IOS_TEST_APPID = BuildSettings::AdnetIosTestAppId;
    static constexpr const char* const& ADNET_IOS_TEST_BANNERID = BuildSettings::AdnetIosTestBannerId;
    static constexpr const char* const& ADNET_IOS_TEST_INTERID = BuildSettings::AdnetIosTestInterId;
    static constexpr const char* const& ADNET_IOS_TEST_MOVIEAD = BuildSettings::AdnetIosTestMovieAd;
    static constexpr const char* const& ADNET_ANDROID_TEST_APPID = BuildSettings::AdnetAndroidTestAppId;
    static constexpr const char* const& ADNET_ANDROID_TEST_BANNERID = BuildSettings::AdnetAndroidTestBannerId;
    static constexpr const char* const& ADNET_ANDROID_TEST_INTERID = BuildSettings::AdnetAndroidTestInterId;
    static constexpr const char* const& ADNET_ANDROID_TEST_MOVIEAD = BuildSettings::AdnetAndroidTestMovieAd;

    // The video ads network: game ids per platform and its placement names.
    static constexpr const char* const& VIDEONET_IOS_GAMEID = BuildSettings::VideonetIosGameId;
    static constexpr const char* const& VIDEONET_ANDROID_GAMEID = BuildSettings::VideonetAndroidGameId;
    static constexpr const char* VIDEONET_IOS_BANNERID = "Banner_iOS";
    static constexpr const char* VIDEONET_IOS_INTERSTITIALID = "Interstitial_iOS";
    static constexpr const char* VIDEONET_IOS_REWARDID = "Rewarded_iOS";
    static constexpr const char* VIDEONET_ANDROID_BANNERID = "Banner_Android";
    static constexpr const char* VIDEONET_ANDROID_INTERSTITIALID = "Interstitial_Android";
    static constexpr const char* VIDEONET_ANDROID_REWARDID = "Rewarded_Android";

    // Seconds after an interstitial before the next one may show.
    static constexpr std::int32_t INTERSTITIAL_PACING = 180;
    // Seconds interstitials are held back after a rewarded video is requested.
    static constexpr std::int32_t REWARD_DURATION = 60;

    // Interpolation factor turning a moving character's facing towards the requested direction each move
    // step.
    static constexpr float CHARA_RATION_LERP_RATE = 0.15f;
    // Seconds in one match.
    static constexpr float PLAY_TIME = 45.0f;
    static constexpr float BULLET_CHARGE_MAX = 3.0f;
    // Play count up to which (inclusive) every computer character is weak.
    static constexpr std::int32_t ENEMYAI_ALL_WEAK_PLAYCOUNT = 3;
    // Seconds after a hit before the hit character may steer again.
    static constexpr float DAMAGED_STIFF_DURATION = 1.2f;
    // Per-second decay of the knock-back power and of its upward part.
    static constexpr float DAMAGED_BLOWN_REDUCTION_RATE = 0.5f;
    // Upward part of a knock-back when it starts.
    static constexpr float BLOWING_UP_POWER = 1.1f;
    // Seconds a ground tile warns before it sinks.
    static constexpr float GROUND_CAUTION_TIME = 5.0f;
    // World units per second a sinking ground tile goes down.
    static constexpr float GROUND_DROP_SPEED = 2.5f;
    // The rewarded-video bonus is this many times the rank's coins.
    static constexpr std::int32_t REWARD_COIN_RATE = 2;
    // Seconds left below which the clock gives its rest-time cue.
    static constexpr float CONTINUE_ABLE_REST_TIME = 10.0f;
    static constexpr std::int32_t MAX_DISPLAY_COIN = 99999;
    static constexpr std::int32_t MAX_DISPLAY_PLAYCOUNT = 99999;
    static constexpr std::int32_t MAX_DISPLAY_WINCOUNT = 99999;
    // Coins for rank 1, 2, ... 14 (element rank - 1); a match never holds more than 14 characters.
    static constexpr std::array<std::int32_t, 14> RANK_COIN_AMOUNTS = {50, 30, 26, 22, 20, 10, 5,
                                                                       2,  1,  0,  0,  0,  0,  0};

    // The strength of one computer character; the first matches are all weak, later ones drawn anew per call.
    static EnemyAi GetEnemyAi(int playCount);
};

}  // namespace Skirmora
