# The window backend: SDL2 window and input, OpenGL 3.3 through libepoxy, SDL2_ttf text, libpng screenshots,
# OpenAL Soft sound, libnotify desktop notifications, WebM movies (libwebm and libvpx).
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)
# Promotion movies: libvpx decodes, libwebm (no pkg-config file) demuxes. FFmpeg's libraries would do both
# but load some ninety libraries into the game, about 22 MB of resident memory for one small banner.
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
find_path(WEBM_INCLUDE_DIR webm/webm_parser.h REQUIRED)
find_library(WEBM_LIBRARY webm REQUIRED)

file(GLOB_RECURSE ENGINE_DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/desktop/*.cpp)
# The debug panel (Dear ImGui) is only in development builds: a release build has no panel code at all.
if(NOT SKIRMORA_DEVELOPMENT_BUILD)
  list(REMOVE_ITEM ENGINE_DESKTOP_SOURCES ${CMAKE_SOURCE_DIR}/engine/desktop/DebugPanelOverlay.cpp)
endif()
add_library(engine_desktop STATIC ${ENGINE_DESKTOP_SOURCES})
skirmora_publish_folder(engine_desktop engine/desktop)
target_link_libraries(engine_desktop
  PUBLIC engine_core SDL2::SDL2 PkgConfig::EPOXY
  PRIVATE SDL2_ttf::SDL2_ttf PkgConfig::FONTCONFIG PNG::PNG PkgConfig::OPENAL
          PkgConfig::VPX ${WEBM_LIBRARY})
# libnotify is loaded when the first notification is due (DesktopNotifications): only its headers at build time.
target_include_directories(engine_desktop PRIVATE ${WEBM_INCLUDE_DIR} ${LIBNOTIFY_INCLUDE_DIRS})
target_link_libraries(engine_desktop PRIVATE ${CMAKE_DL_LIBS})
if(SKIRMORA_DEVELOPMENT_BUILD)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  target_link_libraries(engine_desktop PRIVATE PkgConfig::IMGUI ${CMAKE_DL_LIBS})
endif()
