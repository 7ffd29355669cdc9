# Translations: the texts a user reads go through Qt's translation system, English being the
# source language. translations/pebble-yard_<lang>.ts holds one language; lrelease turns it
# into a .qm in every build, embedded in the program (":/i18n") and installed beside it.
# The target update_translations (lupdate) brings new texts of the code and of the resource
# tables into the .ts files for the translators.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(PEBBLE_TS_FILES ${CMAKE_SOURCE_DIR}/translations/pebble-yard_de.ts)

# The resource tables are plain data: a small program writes their texts out as
# QT_TRANSLATE_NOOP marks that lupdate reads.
add_executable(dump_resource_strings ${CMAKE_SOURCE_DIR}/tools/i18n/dump_resource_strings.cpp)
target_link_libraries(dump_resource_strings PRIVATE pebble_resources)
if(PEBBLE_SANITIZE)
  target_sources(dump_resource_strings PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp)
endif()
set(PEBBLE_RESOURCE_TEXTS ${CMAKE_BINARY_DIR}/i18n/resource_texts.cpp)
add_custom_command(OUTPUT ${PEBBLE_RESOURCE_TEXTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/i18n
  COMMAND dump_resource_strings ${PEBBLE_RESOURCE_TEXTS}
  DEPENDS dump_resource_strings
  COMMENT "Collecting the resource tables' texts for translation")
add_custom_target(resource_texts DEPENDS ${PEBBLE_RESOURCE_TEXTS})

# Every file of the layers that show text, and the modelling core's messages (marked with
# PEBBLE_TR_NOOP); pebble-tool stays English.
file(GLOB_RECURSE pebble_tr_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/core/model/*.cpp ${CMAKE_SOURCE_DIR}/src/core/model/*.h
     ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/platform/*.h
     ${CMAKE_SOURCE_DIR}/src/gui/*.cpp ${CMAKE_SOURCE_DIR}/src/gui/*.h
     ${CMAKE_SOURCE_DIR}/src/main.cpp)
list(APPEND pebble_tr_sources ${PEBBLE_RESOURCE_TEXTS})
list(JOIN pebble_tr_sources "\n" pebble_tr_list)
set(PEBBLE_LUPDATE_LIST ${CMAKE_BINARY_DIR}/i18n/lupdate_sources.txt)
file(GENERATE OUTPUT ${PEBBLE_LUPDATE_LIST} CONTENT "${pebble_tr_list}\n")
# No source locations in the .ts: a moved line then changes nothing a translator sees, and
# merges of the .ts stay small.
set(PEBBLE_LUPDATE_OPTIONS -silent -locations none -no-ui-lines
    -tr-function-alias QT_TRANSLATE_NOOP+=PEBBLE_TR_NOOP)
add_custom_target(update_translations
  COMMAND Qt6::lupdate ${PEBBLE_LUPDATE_OPTIONS} -no-obsolete @${PEBBLE_LUPDATE_LIST}
          -ts ${PEBBLE_TS_FILES}
  DEPENDS resource_texts
  COMMENT "Bringing new texts into translations/*.ts"
  VERBATIM)

set_source_files_properties(${PEBBLE_TS_FILES} PROPERTIES
                            OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/translations)
qt_add_lrelease(pebble_resources TS_FILES ${PEBBLE_TS_FILES} OPTIONS -silent
                QM_FILES_OUTPUT_VARIABLE pebble_qm_files)
qt_add_resources(pebble_resources pebble_translations PREFIX /i18n
                 BASE ${CMAKE_BINARY_DIR}/translations FILES ${pebble_qm_files})
install(FILES ${pebble_qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/pebble-yard/translations)
