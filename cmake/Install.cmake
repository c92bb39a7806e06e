# What `cmake --install` lays out under the prefix: the game in bin/, its assets in share/skirmora/,
# and for the desktop the launcher entry, the icon in the hicolor theme's sizes and the AppStream data.
set(SKIRMORA_APP_ID org.skirmora.Skirmora)
install(TARGETS skirmora RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/skirmora/assets)
install(FILES packaging/${SKIRMORA_APP_ID}.desktop DESTINATION share/applications)
install(FILES packaging/${SKIRMORA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# tools/make_icon.py draws these sizes.
foreach(size 16 24 32 48 64 128 256)
  install(FILES packaging/icons/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${SKIRMORA_APP_ID}.png)
endforeach()
