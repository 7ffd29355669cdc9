# Runs PROGRAM with OPTIONS (separated by "|") where no display can be reached (none named, or the
# one in DISPLAY_NAME, which has no server; Qt's X11 platform forced, so that starting the
# GUI would fail) and checks its exit status (STATUS, 0 when not given) and that standard
# output matches EXPECTED or, when STDERR is given, that standard output is empty and
# standard error matches STDERR (in one line when ONE_LINE is given). Run as
#   cmake -DPROGRAM=<path> -DOPTIONS=<options> -DEXPECTED=<regex> -P cmake/check_command_line.cmake
string(REPLACE "|" ";" OPTIONS "${OPTIONS}")
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
set(display --unset=DISPLAY)
if(DEFINED DISPLAY_NAME)
  set(display DISPLAY=${DISPLAY_NAME})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${display} --unset=WAYLAND_DISPLAY
                        QT_QPA_PLATFORM=xcb ${PROGRAM} ${OPTIONS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(good TRUE)
if(NOT status STREQUAL "${STATUS}")
  set(good FALSE)
endif()
if(DEFINED STDERR)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT err MATCHES "${STDERR}" OR (DEFINED ONE_LINE AND NOT lines EQUAL 1)
     OR NOT out STREQUAL "")
    set(good FALSE)
  endif()
elseif(NOT out MATCHES "${EXPECTED}")
  set(good FALSE)
endif()
if(NOT good)
  message(FATAL_ERROR "${PROGRAM} ${OPTIONS}: exit ${status}\nstandard output:\n${out}\n"
                      "standard error:\n${err}")
endif()
