// Values fixed when the game is built (cmake/Settings.cmake); the cipher ones are never logged or shown.
#pragma once

namespace Skirmora::BuildSettings {
extern const char* const PrefsPassword;
extern const char* const PrefsSalt;
extern const char* const IosStoreUrl;
extern const char* const AndroidStoreUrl;
extern const char* const AdnetIosAppId;
extern const char* const AdnetAndroidAppId;
extern const char* const AdnetIosBannerId;
extern const char* const AdnetIosInterId;
extern const char* const AdnetIosMovieAd;
extern const char* const AdnetAndroidBannerId;
extern const char* const AdnetAndroidInterId;
extern const char* const AdnetAndroidMovieAd;
extern const char* const AdnetIosTestAppId;
extern const char* const AdnetIosTestBannerId;
extern const char* const AdnetIosTestInterId;
extern const char* const AdnetIosTestMovieAd;
extern const char* const AdnetAndroidTestAppId;
extern const char* const AdnetAndroidTestBannerId;
extern const char* const AdnetAndroidTestInterId;
extern const char* const AdnetAndroidTestMovieAd;
extern const char* const VideonetIosGameId;
extern const char* const VideonetAndroidGameId;
// The fully qualified name of the local-notification plug-in's platform class.
extern const char* const NotificationPluginClass;
}  // namespace Skirmora::BuildSettings
