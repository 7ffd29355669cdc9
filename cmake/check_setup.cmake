# Runs scripts/setup on a search path without apt-get, where dpkg-query knows no package,
# and checks that it fails with a message that names the packages, and that
# PEBBLE_SKIP_SETUP=1 skips it. Run as
#   cmake -DPEBBLE_ROOT=<source dir> -DWORK_DIR=<folder> -P cmake/check_setup.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/bin)
foreach(tool bash env grep id cat dirname)
  find_program(path_${tool} ${tool} NO_CACHE)
  if(NOT path_${tool})
    message("SKIPPED: ${tool} is not installed")
    return()
  endif()
  file(CREATE_LINK ${path_${tool}} ${WORK_DIR}/bin/${tool} SYMBOLIC)
endforeach()
file(WRITE ${WORK_DIR}/dpkg-query "#!/bin/sh\nexit 1\n")
file(COPY ${WORK_DIR}/dpkg-query DESTINATION ${WORK_DIR}/bin
     FILE_PERMISSIONS OWNER_READ OWNER_EXECUTE OWNER_WRITE)

function(run_setup job skip)
  execute_process(COMMAND ${path_env} -i PATH=${WORK_DIR}/bin DISPLAY=:0 PEBBLE_SKIP_SETUP=${skip}
                          ${path_bash} ${PEBBLE_ROOT}/scripts/setup ${job}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run_setup(run 0)
if(NOT status EQUAL 1 OR NOT err MATCHES "apt-get is not available"
   OR NOT err MATCHES "install these packages by other means: cmake ninja-build"
   OR err MATCHES "libgtest-dev")
  message(FATAL_ERROR "setup run without apt-get: exit ${status}\n${out}${err}")
endif()
if(NOT out MATCHES "setup: installing [^\n]*qt6-base-dev[^\n]*\\(to build and run Pebble Yard\\)")
  message(FATAL_ERROR "setup run does not say in one line what it installs and why:\n${out}")
endif()
run_setup(test 0)
if(NOT status EQUAL 1 OR NOT err MATCHES "libgtest-dev" OR NOT err MATCHES "clang-format")
  message(FATAL_ERROR "setup test without apt-get: exit ${status}\n${out}${err}")
endif()
run_setup(test 1)
if(NOT status EQUAL 0 OR err)
  message(FATAL_ERROR "PEBBLE_SKIP_SETUP=1 did not skip setup: exit ${status}\n${out}${err}")
endif()
message(STATUS "setup: fails clearly without apt-get, and can be skipped")
