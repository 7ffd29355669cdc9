# Installs the build into a fresh folder and fails unless every file a desktop needs is
# there: both programs, their manual pages, the desktop entry, the icons, the MIME type, the
# metainfo and the translations. Run as
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -DAPP_ID=<id> -P cmake/check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()
set(expected
  bin/pebble-yard bin/pebble-tool
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/mime/packages/${APP_ID}.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/icons/hicolor/scalable/mimetypes/application-x-pebble-yard-model.svg
  share/doc/pebble-yard/copyright
  share/doc/pebble-yard/examples/painted-pebble.qmd
  share/pebble-yard/translations/pebble-yard_de.qm)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png
                       share/icons/hicolor/${size}x${size}/mimetypes/application-x-pebble-yard-model.png)
endforeach()
set(missing "")
foreach(file ${expected})
  if(NOT EXISTS ${PREFIX}/${file})
    string(APPEND missing "  ${file}\n")
  endif()
endforeach()
foreach(page pebble-yard pebble-tool)
  if(NOT EXISTS ${PREFIX}/share/man/man1/${page}.1.gz AND NOT EXISTS ${PREFIX}/share/man/man1/${page}.1)
    string(APPEND missing "  share/man/man1/${page}.1(.gz)\n")
  endif()
endforeach()
if(NOT EXISTS ${PREFIX}/share/doc/pebble-yard/changelog.gz AND
   NOT EXISTS ${PREFIX}/share/doc/pebble-yard/changelog)
  string(APPEND missing "  share/doc/pebble-yard/changelog(.gz)\n")
endif()
if(missing)
  message(FATAL_ERROR "the install tree lacks:\n${missing}")
endif()
# The licence goes in once: Debian's copyright file holds it.
file(GLOB extra_licences ${PREFIX}/share/doc/pebble-yard/LICENSE*)
if(extra_licences)
  message(FATAL_ERROR "the licence is installed twice: ${extra_licences}")
endif()
message(STATUS "install: every desktop file is in ${PREFIX}")
