# What makes Pebble Yard a desktop program: the version both programs print, the manual
# pages, the install layout (GNUInstallDirs) and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(PEBBLE_APP_ID org.pebbleyard.PebbleYard)
set(PEBBLE_HOMEPAGE_URL "https://pebbleyard.org" CACHE STRING
    "The project's home page, named in the AppStream metainfo (its screenshot lives there)")
set(PEBBLE_MAINTAINER "The Pebble Yard developers <developers@pebbleyard.org>" CACHE STRING
    "The package's maintainer: the project's own address, not a person's")
set(desktop_dir ${CMAKE_SOURCE_DIR}/resources/desktop)

target_compile_definitions(pebble_app PRIVATE PEBBLE_VERSION="${PEBBLE_VERSION}")

# Manual pages, written from the programs' own usage texts by a generator that shares them.
add_executable(make_man_pages ${CMAKE_SOURCE_DIR}/tools/man/make_man_pages.cpp)
target_link_libraries(make_man_pages PRIVATE pebble_tool_verbs)
target_include_directories(make_man_pages PRIVATE ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(make_man_pages PRIVATE PEBBLE_VERSION="${PEBBLE_VERSION}")
if(PEBBLE_SANITIZE)
  target_sources(make_man_pages PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp)
endif()
set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_pages ${man_dir}/pebble-yard.1 ${man_dir}/pebble-tool.1)
find_program(PEBBLE_GZIP gzip)
if(PEBBLE_GZIP)
  # Debian keeps manual pages compressed; -n leaves out the time, so builds are reproducible.
  set(man_files ${man_dir}/pebble-yard.1.gz ${man_dir}/pebble-tool.1.gz)
  set(man_compress COMMAND ${PEBBLE_GZIP} -9nkf ${man_pages})
else()
  set(man_files ${man_pages})
  set(man_compress "")
endif()
add_custom_command(OUTPUT ${man_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
  COMMAND make_man_pages ${man_dir}
  ${man_compress}
  DEPENDS make_man_pages
  COMMENT "Writing the manual pages")
add_custom_target(man_pages ALL DEPENDS ${man_files})

# AppStream wants the home page and the screenshot's address in the file itself.
configure_file(${desktop_dir}/${PEBBLE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${PEBBLE_APP_ID}.metainfo.xml @ONLY)

install(TARGETS pebble-yard pebble-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, or cmake --install --strip) also drops the sections that only
# name the compiler, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program pebble-yard pebble-tool)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              --strip-unneeded
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"strip failed on \${program}\")
      endif()
    endforeach()
  endif()")
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${desktop_dir}/${PEBBLE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${PEBBLE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_dir}/${PEBBLE_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# The model file type shows the program's icon.
foreach(size 16 22 24 32 48 64 128 256)
  foreach(kind_name "apps;${PEBBLE_APP_ID}" "mimetypes;application-x-pebble-yard-model")
    list(GET kind_name 0 kind)
    list(GET kind_name 1 name)
    install(FILES ${desktop_dir}/icons/${size}.png RENAME ${name}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${kind})
  endforeach()
endforeach()
install(FILES ${desktop_dir}/icons/scalable.svg RENAME ${PEBBLE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop_dir}/icons/scalable.svg RENAME application-x-pebble-yard-model.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
# The licence once, under the name Debian looks for, in its machine-readable format: the
# licence text follows as a field, its lines indented and its blank lines a lone dot.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" licence_holder "${licence_text}")
set(licence_holder "${CMAKE_MATCH_1}")
string(FIND "${licence_text}" "Permission is hereby granted" licence_start)
string(SUBSTRING "${licence_text}" ${licence_start} -1 licence_body)
string(REGEX REPLACE "\n+$" "" licence_body "${licence_body}")
string(REPLACE "\n\n" "\n.\n" licence_body "${licence_body}")
string(REPLACE "\n" "\n " licence_body "${licence_body}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Pebble Yard\n"
     "Source: ${PEBBLE_HOMEPAGE_URL}\n\n"
     "Files: *\n"
     "Copyright: ${licence_holder}\n"
     "License: Expat\n ${licence_body}\n")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pebble-yard)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pebble-yard)
# The package's changelog, compressed without a time stamp as Debian keeps it.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
if(PEBBLE_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND ${PEBBLE_GZIP} -9nkf ${CMAKE_BINARY_DIR}/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/changelog
    COMMENT "Compressing the package's changelog")
  add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pebble-yard)
else()
  install(FILES ${CMAKE_BINARY_DIR}/changelog DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pebble-yard)
endif()
# Sample models the README walks through.
install(FILES ${CMAKE_SOURCE_DIR}/resources/samples/painted-pebble.qmd
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pebble-yard/examples)

# cpack -G DEB in the build folder. The library dependencies come from dpkg-shlibdeps (in
# dpkg-dev); raytracing, the extra picture formats and Qt's own translations are
# recommended, not needed.
set(CPACK_PACKAGE_NAME pebble-yard)
set(CPACK_PACKAGE_VENDOR "The Pebble Yard developers")
set(CPACK_PACKAGE_CONTACT "${PEBBLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PEBBLE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PEBBLE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive modeller of blobby (metaball) surfaces")
# Debian shows the description as it stands: every line within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Pebble Yard models blobby surfaces in live 3D work views, shows BMP, GIF,
PCX, Targa and TIFF pictures and edits POV-Ray scene scripts, all in one
window. pebble-tool, its command-line companion, polygonizes and renders
models, converts pictures, exports POV-Ray scenes and imports OFF and DXF
meshes.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "povray, povray-includes, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PEBBLE_HOMEPAGE_URL})
include(CPack)
