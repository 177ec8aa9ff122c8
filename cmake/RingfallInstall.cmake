# Install rules and the Debian package: the program in bin/, its content in share/ringfall/ (found
# at run time relative to the program), the desktop entry, the icon in the theme's sizes, the
# AppStream metadata and the man page. `cpack -G DEB` in the build directory makes the package.
include(GNUInstallDirs)

install(TARGETS ringfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The report's charts, loaded by `ringfall report` alone (see CMakeLists.txt).
install(TARGETS ringfall_plot LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/ringfall)
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ringfall)
# The interface's pictures, rasterised at build time, go beside their sources.
if(RINGFALL_ART_DIR)
  install(DIRECTORY ${RINGFALL_ART_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ringfall/art FILES_MATCHING PATTERN "*.png")
endif()
install(FILES packaging/org.ringfall.Ringfall.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.ringfall.Ringfall.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/ringfall.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The icon rasterised from its vector source at the sizes icon themes look for.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(RF_ICON_PNGS "")
  foreach(size 16 24 32 48 64 128 256 512)
    set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/ringfall.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}"
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} "${CMAKE_CURRENT_SOURCE_DIR}/packaging/ringfall.svg" -o "${png}"
      DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/packaging/ringfall.svg" VERBATIM)
    list(APPEND RF_ICON_PNGS "${png}")
    install(FILES "${png}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(ringfall_icons ALL DEPENDS ${RF_ICON_PNGS})
else()
  message(STATUS "ringfall: rsvg-convert not found; only the scalable icon is installed")
endif()

# The man page, made from the program's own --help and --version (section 6: games).
find_program(HELP2MAN help2man)
if(HELP2MAN AND RINGFALL_SANITIZE STREQUAL "")
  set(RF_MAN "${CMAKE_CURRENT_BINARY_DIR}/ringfall.6.gz")
  add_custom_command(OUTPUT "${RF_MAN}"
    COMMAND ${HELP2MAN} --no-info --section=6 --name "drag to turn the tower, drop the ball through the gaps"
      --output "${CMAKE_CURRENT_BINARY_DIR}/ringfall.6" $<TARGET_FILE:ringfall>
    # Debian keeps man pages compressed; -n leaves no time stamp, so the package builds alike.
    COMMAND gzip -9nf "${CMAKE_CURRENT_BINARY_DIR}/ringfall.6"
    DEPENDS ringfall VERBATIM)
  add_custom_target(ringfall_man ALL DEPENDS "${RF_MAN}")
  install(FILES "${RF_MAN}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
elseif(NOT HELP2MAN)
  message(STATUS "ringfall: help2man not found; no man page")
endif()

set(CPACK_PACKAGE_NAME ringfall)
set(CPACK_PACKAGE_VENDOR "The Ringfall team")
set(CPACK_PACKAGE_CONTACT "The Ringfall team <maintainers@ringfall.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D arcade game: drag to turn the tower, drop the ball through the gaps")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ringfall)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are read from the system's font directory at run time; shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "casual 3D arcade game: drag to turn the tower, drop the ball through the gaps
 A ball bounces on the spot while the player drags sideways to turn a tall tower of
 ring-shaped layers under it; gaps let it fall and score, dangerous pieces end the run.")
include(CPack)
