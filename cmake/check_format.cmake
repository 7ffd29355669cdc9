# Fails when a C++ source that git knows of (tracked, or new and not ignored) differs from
# what clang-format makes of it with the project's .clang-format. Run as
#   cmake -DPEBBLE_ROOT=<source dir> -DCLANG_FORMAT=<clang-format> -P cmake/check_format.cmake
# Formatting changes between clang-format versions; the project follows Debian 12's
# clang-format 14, so any other version skips the check rather than report noise.
if(NOT CLANG_FORMAT)
  message("SKIPPED: clang-format is not installed (scripts/setup test installs it)")
  return()
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "version 14\\.")
  message("SKIPPED: the format check needs clang-format 14 (Debian 12's); ${CLANG_FORMAT} is ${version}")
  return()
endif()
find_program(GIT git)
if(NOT GIT OR NOT EXISTS ${PEBBLE_ROOT}/.git)
  message("SKIPPED: not a git checkout, so there is no list of tracked files")
  return()
endif()
execute_process(COMMAND ${GIT} ls-files --cached --others --exclude-standard -- "*.cpp" "*.h"
                WORKING_DIRECTORY ${PEBBLE_ROOT} OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check_format: git ls-files failed")
endif()
string(REPLACE "\n" ";" files "${listed}")
set(unformatted "")
set(checked 0)
foreach(file ${files})
  # A tracked file deleted in the work tree is not there to check.
  if(NOT file OR NOT EXISTS ${PEBBLE_ROOT}/${file})
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${file}
                  WORKING_DIRECTORY ${PEBBLE_ROOT} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    string(APPEND unformatted "  ${file}\n")
  endif()
endforeach()
if(unformatted)
  message(FATAL_ERROR "these files are not formatted with the project's .clang-format:\n"
                      "${unformatted}fix them with: clang-format -i FILE...")
endif()
message(STATUS "format check: ${checked} files formatted")
