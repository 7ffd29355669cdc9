# Runs PROGRAM with OPTION where no display can be reached (none named, and Qt's X11
# platform forced, so that starting the GUI would fail) and checks that it exits 0 with
# standard output matching EXPECTED. Run as
#   cmake -DPROGRAM=<path> -DOPTION=<option> -DEXPECTED=<regex> -P cmake/check_command_line.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        QT_QPA_PLATFORM=xcb ${PROGRAM} ${OPTION}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${PROGRAM} ${OPTION}: exit ${status}\nstandard output:\n${out}\n"
                      "standard error:\n${err}")
endif()
