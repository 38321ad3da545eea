# Install layout and the Debian package.
#
#   <prefix>/bin/longshot, <prefix>/bin/longshot-tool
#   <prefix>/share/longshot/assets/...            the whole assets folder
#   <prefix>/share/applications/longshot.desktop
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/longshot.png
#
# The game finds its assets at ../share/longshot/assets from its own folder
# (eng::InitAppFacts), so the folders are fixed here rather than taken from
# GNUInstallDirs: moving one would break that lookup.
install(TARGETS longshot longshot-tool RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/longshot/assets)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/longshot.desktop DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/Sprites/App/Longshot_Icon_${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME longshot.png)
endforeach()

# cpack -G DEB (tools/package.sh). Library dependencies come from
# dpkg-shlibdeps on the installed executables; the fonts are read from their
# system paths at run time, so they are named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME longshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Longshot Studio")
set(CPACK_PACKAGE_CONTACT "Longshot Studio <studio@longshot.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait 3D target shooting game")
set(CPACK_PACKAGE_DESCRIPTION "Longshot is a single-player shooting game: pick a sniper rifle or a\n\
shotgun and clear a hundred stages of still, moving and spinning targets.\n\
It also installs longshot-tool, which checks and converts the game's data files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-thai-tlwg, fonts-nanum")
include(CPack)
