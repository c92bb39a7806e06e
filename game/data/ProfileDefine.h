// Storage keys and display limits of the saved profile, kept here until the game's Define table takes them.
#pragma once

namespace CommonLibrary::ProfileDefine {

// Stand-ins for Define.PREFS_KEY_* and Define.MAX_DISPLAY_*; the key texts are what is stored on disk.
inline constexpr const char* PREFS_KEY_SETTING = "PlayerPrefsKeySetting";
inline constexpr const char* PREFS_KEY_PLAYERINFO = "PlayerPrefsKeyPlayerInfo";
inline constexpr const char* PREFS_KEY_OWNEDCHARALIST = "PlayerPrefsKeyOwnedCharaList";

inline constexpr int MAX_DISPLAY_PLAYCOUNT = 99999;
inline constexpr int MAX_DISPLAY_WINCOUNT = 99999;
inline constexpr int MAX_DISPLAY_COIN = 99999;

}  // namespace CommonLibrary::ProfileDefine
