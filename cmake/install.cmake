# make install (PREFIX, DESTDIR) and make package (a .deb through CPack).
#   bin/zonkar                          the game
#   share/zonkar/                       its data: ZKART/, ZKSOUND/, PALDATAZonkar.PAL
#   share/applications/zonkar.desktop   the desktop's menu entry
#   share/icons/hicolor/NxN/apps/       the icons, drawn by zonkar-gen
#   share/metainfo/                     AppStream: description and screenshots
#   share/man/man6/zonkar.6.gz          the manual page
#   share/doc/zonkar/                   copyright, changelog, README
include(GNUInstallDirs)

set(ZONKAR_APP_ID "net.zonkar.Zonkar" CACHE STRING "The AppStream id of the game")
set(ZONKAR_HOMEPAGE "https://zonkar.example.org" CACHE STRING "The game's home page; the screenshots lie under it")
set(ZONKAR_DEVELOPER_ID "net.zonkar")
set(ZONKAR_MAINTAINER "Zonkar developers <zonkar@example.org>")
set(ZONKAR_RELEASE_DATE "2026-12-22")
set(ZONKAR_DIST ${CMAKE_SOURCE_DIR}/dist)
set(ZONKAR_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

# The generated files: metainfo, the manual page and the changelog (both gzipped
# without a time stamp, as Debian wants them), the icons.
configure_file(${ZONKAR_DIST}/zonkar.metainfo.xml.in ${ZONKAR_DIST_OUT}/${ZONKAR_APP_ID}.metainfo.xml @ONLY)
configure_file(${ZONKAR_DIST}/zonkar.6.in ${ZONKAR_DIST_OUT}/zonkar.6 @ONLY)
file(WRITE ${ZONKAR_DIST_OUT}/changelog
  "zonkar (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Installed like a real game: started from anywhere, settings kept.\n\n"
  " -- ${ZONKAR_MAINTAINER}  Tue, 22 Dec 2026 09:00:00 +0000\n")
find_program(ZONKAR_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${ZONKAR_DIST_OUT}/zonkar.6.gz ${ZONKAR_DIST_OUT}/changelog.gz
  COMMAND ${ZONKAR_GZIP} -9nkf ${ZONKAR_DIST_OUT}/zonkar.6 ${ZONKAR_DIST_OUT}/changelog
  DEPENDS ${ZONKAR_DIST}/zonkar.6.in ${ZONKAR_DIST_OUT}/zonkar.6 ${ZONKAR_DIST_OUT}/changelog
  COMMENT "Compressing the manual page and the changelog")
set(ZONKAR_ICONS ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${ZONKAR_ICONS}/.stamp
  COMMAND zonkar-gen --icons ${ZONKAR_ICONS}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZONKAR_ICONS}/.stamp
  DEPENDS zonkar-gen
  COMMENT "Drawing the desktop's icons into icons/")
add_custom_target(zonkar_dist ALL DEPENDS ${ZONKAR_DIST_OUT}/zonkar.6.gz ${ZONKAR_ICONS}/.stamp)

if(TARGET zonkar)
  install(TARGETS zonkar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ZKART ${CMAKE_BINARY_DIR}/data/ZKSOUND
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zonkar)
install(FILES ${CMAKE_BINARY_DIR}/data/PALDATAZonkar.PAL DESTINATION ${CMAKE_INSTALL_DATADIR}/zonkar)
install(FILES ${ZONKAR_DIST}/zonkar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZONKAR_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
  FILES_MATCHING PATTERN "*.png")
install(FILES ${ZONKAR_DIST_OUT}/${ZONKAR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZONKAR_DIST_OUT}/zonkar.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ZONKAR_DIST}/copyright ${ZONKAR_DIST_OUT}/changelog.gz ${CMAKE_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zonkar)

# The .deb: everything under /usr, its library Depends worked out by dpkg-shlibdeps
# (libsdl2-2.0-0, libx11-6, the C and C++ runtimes), the binary stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zonkar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${ZONKAR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game on a turning ring world")
set(CPACK_PACKAGE_DESCRIPTION
  "Zonkar, a small teal alien, steps around and between the three turning\n\
rings of a station, eats sweets and throws energy stars at ten glooms,\n\
while his time and air run down and every refill of his shots raises\n\
the coolant flood.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section's programs in /usr/games, and this one is in bin/.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZONKAR_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
