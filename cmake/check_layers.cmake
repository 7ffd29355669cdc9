# Fails when an include points up the layers. Run as
#   cmake -DPEBBLE_ROOT=<source dir> -P cmake/check_layers.cmake
# The build runs it on every build (target layering_check) and ctest runs it as a test.
#
# Each folder may include from its own folder and from the folders listed for it;
# angle-bracket includes of Qt are allowed only where Qt is.
if(NOT PEBBLE_ROOT)
  message(FATAL_ERROR "check_layers: set PEBBLE_ROOT to the source directory")
endif()

set(allowed_core/g3d   "core/g3d")
set(allowed_core/image "core/image")
set(allowed_core/model "core/model;core/g3d")
set(allowed_core/scene "core/scene;core/model;core/g3d")
set(allowed_platform   "platform;core/image;resources")
set(qt_free core/g3d core/image core/model core/scene)

set(failures "")
foreach(folder core/g3d core/image core/model core/scene platform)
  file(GLOB_RECURSE files ${PEBBLE_ROOT}/src/${folder}/*.h ${PEBBLE_ROOT}/src/${folder}/*.cpp)
  list(FIND qt_free ${folder} qt_free_index)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown ${PEBBLE_ROOT} ${file})
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(target "${CMAKE_MATCH_1}")
        if(NOT target MATCHES "/")
          continue() # a header beside the file
        endif()
        set(ok FALSE)
        foreach(prefix ${allowed_${folder}})
          string(LENGTH "${prefix}/" prefix_length)
          string(SUBSTRING "${target}" 0 ${prefix_length} head)
          if(head STREQUAL "${prefix}/")
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          string(APPEND failures "  ${shown}: includes \"${target}\", above its layer\n")
        endif()
      elseif(qt_free_index GREATER -1 AND line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
        string(APPEND failures "  ${shown}: includes <${CMAKE_MATCH_1}...>, but this core is Qt-free\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "layering check failed:\n${failures}")
endif()
message(STATUS "layering check: every include points down")
