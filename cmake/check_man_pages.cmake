# Renders the manual pages as man(1) shows them on an 80-column terminal and fails on a
# groff warning, on a line wider than the terminal, or on a missing section. Run as
#   cmake -DMAN=<man> -DMAN_DIR=<folder with the pages> -P cmake/check_man_pages.cmake
if(NOT MAN)
  message("SKIPPED: man is not installed")
  return()
endif()
set(failures "")
foreach(page_sections "pebble-yard;FILES;ENVIRONMENT;OPTIONS" "pebble-tool;VERBS;DESCRIPTION")
  list(POP_FRONT page_sections page)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=C LC_ALL=C MANWIDTH=80
                          ${MAN} --warnings -l ${MAN_DIR}/${page}.1
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR warnings)
    string(APPEND failures "${page}: man failed or warned:\n${warnings}\n")
  endif()
  # A pattern rather than a list of lines: brackets in the text would join list items.
  string(REPEAT "[^\n]" 81 too_wide)
  string(REGEX MATCH "[^\n]*${too_wide}[^\n]*" wide_line "${text}")
  if(wide_line)
    string(APPEND failures "${page}: a line wider than 80 columns: ${wide_line}\n")
  endif()
  foreach(section IN LISTS page_sections)
    if(NOT text MATCHES "\n${section}\n")
      string(APPEND failures "${page}: no ${section} section\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
