# What `cmake --install` puts where (GNUInstallDirs, CMAKE_INSTALL_PREFIX and DESTDIR honoured), and
# the Debian package `cpack -G DEB` makes of it.
include(GNUInstallDirs)

set(GRAVNEL_DIST ${PROJECT_SOURCE_DIR}/dist)
install(TARGETS gravnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The dialogs, which the program loads from here (relative to its own folder) for /C: beside its
# other private files, outside the folders the dynamic linker searches.
install(TARGETS gravnel_gtk_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/gravnel)

# XScreenSaver runs hacks from its own folder; a relative link stays right under any prefix.
set(xss_hackdir ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
file(RELATIVE_PATH gravnel_from_hackdir /p/${xss_hackdir} /p/${CMAKE_INSTALL_BINDIR}/gravnel)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/dist)
file(CREATE_LINK ${gravnel_from_hackdir} ${PROJECT_BINARY_DIR}/dist/gravnel SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/dist/gravnel DESTINATION ${xss_hackdir})

# xsecurelock starts its saver module as "saver_NAME -root", and looks a bare name up in its own
# folder only: the module runs the program of this prefix. The path
# of the binary is written when installing, since `cmake --install --prefix` may change it then;
# the module is written straight to its place so that installs to two prefixes cannot mix.
string(CONFIGURE [[
  set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_LIBEXECDIR@/xsecurelock")
  set(gravnel_bin "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/gravnel")
  file(READ "@GRAVNEL_DIST@/saver_gravnel.in" text)
  string(CONFIGURE "${text}" text @ONLY)
  message(STATUS "Installing: ${dir}/saver_gravnel")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/saver_gravnel" "${text}")
  file(CHMOD "${dir}/saver_gravnel" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${dir}/saver_gravnel")
]] install_module @ONLY)
install(CODE "${install_module}")

install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/xscreensaver-add
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/gravnel)
install(FILES ${GRAVNEL_DIST}/gravnel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${GRAVNEL_DIST}/gravnel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GRAVNEL_DIST}/gravnel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(VERSION ${PROJECT_VERSION})
# Who answers for the package; a packager sets the real address.
set(GRAVNEL_PACKAGE_CONTACT "Gravnel maintainers <gravnel@example.org>" CACHE STRING "The package's maintainer")

# The manual page and the changelog go compressed, as Debian keeps them; gzip -n leaves no time
# stamp in them, so the same sources make the same package.
configure_file(${GRAVNEL_DIST}/gravnel.6 ${PROJECT_BINARY_DIR}/dist/gravnel.6 @ONLY)
configure_file(${GRAVNEL_DIST}/changelog ${PROJECT_BINARY_DIR}/dist/changelog @ONLY)
configure_file(${GRAVNEL_DIST}/copyright ${PROJECT_BINARY_DIR}/dist/copyright @ONLY)
set(gravnel_gzipped)
foreach(name gravnel.6 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/dist/${name}.gz
                     COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/dist/${name} > ${PROJECT_BINARY_DIR}/dist/${name}.gz
                     DEPENDS ${PROJECT_BINARY_DIR}/dist/${name} VERBATIM)
  list(APPEND gravnel_gzipped ${PROJECT_BINARY_DIR}/dist/${name}.gz)
endforeach()
add_custom_target(gravnel_docs ALL DEPENDS ${gravnel_gzipped})
add_dependencies(gravnel gravnel_docs)
install(FILES ${PROJECT_BINARY_DIR}/dist/gravnel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
set(gravnel_docdir ${CMAKE_INSTALL_DATADIR}/doc/gravnel)
install(FILES ${PROJECT_BINARY_DIR}/dist/copyright ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_BINARY_DIR}/dist/changelog.gz
        DESTINATION ${gravnel_docdir})
install(FILES ${PROJECT_SOURCE_DIR}/res/samples/animals.txt ${PROJECT_SOURCE_DIR}/res/samples/night.txt
              ${PROJECT_SOURCE_DIR}/res/samples/seasons.txt ${PROJECT_SOURCE_DIR}/res/samples/garden.mlt
              ${PROJECT_SOURCE_DIR}/res/samples/sea.ast
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gravnel/samples)

set(CPACK_PACKAGE_NAME gravnel)
set(CPACK_PACKAGE_VENDOR "Gravnel")
set(CPACK_PACKAGE_CONTACT "${GRAVNEL_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver showing Japanese text-art pictures as a slide show")
# Lines of at most 80 characters, as the package's description shows them.
set(CPACK_PACKAGE_DESCRIPTION "Gravnel shows Japanese text-art pictures (Mojie) from plain text files, one
after the other, full screen. It runs under XScreenSaver, xsecurelock,
xss-lock or xautolock; the command gravnel /C opens its settings dialog.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# The libraries it links come from dpkg-shlibdeps; the font is what the text engine asks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-mona")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-monapo")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xsecurelock")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
