# Checks that ctest runs beside the unit tests: the formatting of every tracked source, and
# the desktop files through the freedesktop validators (each skipped when its tool is
# missing; scripts/setup test installs them).
set(checks_dir ${CMAKE_SOURCE_DIR}/cmake)

find_program(PEBBLE_CLANG_FORMAT NAMES clang-format-14 clang-format)
add_test(NAME Format.TrackedSourcesAreFormatted
         COMMAND ${CMAKE_COMMAND} -DPEBBLE_ROOT=${CMAKE_SOURCE_DIR}
                 -DCLANG_FORMAT=${PEBBLE_CLANG_FORMAT} -P ${checks_dir}/check_format.cmake)
set_tests_properties(Format.TrackedSourcesAreFormatted PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")

find_program(PEBBLE_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(PEBBLE_APPSTREAMCLI appstreamcli)
find_program(PEBBLE_UPDATE_MIME_DATABASE update-mime-database)
set(desktop_dir ${CMAKE_SOURCE_DIR}/resources/desktop)
foreach(check "entry;EntryValidates;${PEBBLE_DESKTOP_FILE_VALIDATE};${desktop_dir}/${PEBBLE_APP_ID}.desktop"
              "metainfo;MetainfoValidates;${PEBBLE_APPSTREAMCLI};${CMAKE_BINARY_DIR}/${PEBBLE_APP_ID}.metainfo.xml"
              "mime;MimeTypeRegisters;${PEBBLE_UPDATE_MIME_DATABASE};${desktop_dir}/${PEBBLE_APP_ID}.xml")
  list(GET check 0 kind)
  list(GET check 1 name)
  list(GET check 2 tool)
  list(GET check 3 file)
  add_test(NAME Desktop.${name}
           COMMAND ${CMAKE_COMMAND} -DCHECK=${kind} -DTOOL=${tool} -DFILE=${file}
                   -DWORK_DIR=${CMAKE_BINARY_DIR}/mime_check -P ${checks_dir}/check_desktop_files.cmake)
  set_tests_properties(Desktop.${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
endforeach()

# --help and --version must answer on standard output before the program touches the
# window system.
foreach(case "Help;--help;^Usage: pebble-yard \\[options\\]" "Version;--version;^pebble-yard ${PEBBLE_VERSION}\n$")
  list(GET case 0 name)
  list(GET case 1 option)
  list(GET case 2 expected)
  add_test(NAME CommandLine.Yard${name}WithoutDisplay
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:pebble-yard> -DOPTIONS=${option}
                   -DEXPECTED=${expected} -P ${checks_dir}/check_command_line.cmake)
endforeach()
# An unknown option is refused with the usage (exit 2) before the window system is asked,
# Qt's own options are not unknown; without a display the program says so in one line and
# exits 1, rather than aborting inside Qt.
add_test(NAME CommandLine.YardUnknownOptionGivesUsage
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:pebble-yard> "-DOPTIONS=-style|fusion|--bogus"
                 -DSTATUS=2 "-DSTDERR=Unknown option 'bogus'.*Usage: pebble-yard"
                 -P ${checks_dir}/check_command_line.cmake)
add_test(NAME CommandLine.YardWithoutDisplaySaysSo
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:pebble-yard> "-DOPTIONS=-style|fusion|x.qmd"
                 -DSTATUS=1 -DONE_LINE=1 "-DSTDERR=^pebble-yard: .*DISPLAY is not set.*xvfb-run"
                 -P ${checks_dir}/check_command_line.cmake)
add_test(NAME CommandLine.YardWithAnUnreachableDisplaySaysSo
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:pebble-yard> -DDISPLAY_NAME=:97
                 -DSTATUS=1 -DONE_LINE=1 "-DSTDERR=^pebble-yard: .*':97'.*xvfb-run"
                 -P ${checks_dir}/check_command_line.cmake)

# The manual pages read well on an 80-column terminal and have the sections a user looks for.
find_program(PEBBLE_MAN man)
add_test(NAME Man.PagesRenderWithoutWarningsWithin80Columns
         COMMAND ${CMAKE_COMMAND} -DMAN=${PEBBLE_MAN} -DMAN_DIR=${CMAKE_BINARY_DIR}/man
                 -P ${checks_dir}/check_man_pages.cmake)
set_tests_properties(Man.PagesRenderWithoutWarningsWithin80Columns PROPERTIES
                     SKIP_REGULAR_EXPRESSION "SKIPPED:")

add_test(NAME Install.TreeHoldsEveryDesktopFile
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install_check
                 -DAPP_ID=${PEBBLE_APP_ID} -P ${checks_dir}/check_install.cmake)
add_test(NAME Setup.FailsClearlyWithoutAptAndCanBeSkipped
         COMMAND ${CMAKE_COMMAND} -DPEBBLE_ROOT=${CMAKE_SOURCE_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/setup_check
                 -P ${checks_dir}/check_setup.cmake)
set_tests_properties(Setup.FailsClearlyWithoutAptAndCanBeSkipped PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
