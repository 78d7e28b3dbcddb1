# Every relative link and image in README.md and docs/*.md names a file or
# folder that exists. Addresses (http:, https:, mailto:) and links to an
# anchor of the same page are left alone; a #fragment after a file name is
# dropped before the file is looked for.
#   cmake -DSOURCE_DIR=<src> -P links_test.cmake
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "links_test: SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()

file(GLOB pages "${SOURCE_DIR}/docs/*.md")
list(SORT pages)
set(pages "${SOURCE_DIR}/README.md" ${pages})

set(failures "")
set(checked 0)
foreach(page IN LISTS pages)
  if(NOT EXISTS "${page}")
    string(APPEND failures "${page}: the page itself is missing\n")
    continue()
  endif()
  file(RELATIVE_PATH page_name "${SOURCE_DIR}" "${page}")
  get_filename_component(page_dir "${page}" DIRECTORY)
  file(READ "${page}" text)
  # Code is no link: fenced blocks and inline code spans go first.
  string(REGEX REPLACE "```[^`]*```" "" text "${text}")
  string(REGEX REPLACE "`[^`\n]*`" "" text "${text}")
  # "](" opens the target of a link or an image, [text](target) and
  # ![text](target). Square brackets and semicolons would disturb CMake's
  # lists, so the opening gets a mark of its own and they are dropped.
  string(REPLACE "](" "@KAVOLINK@(" text "${text}")
  string(REPLACE "[" " " text "${text}")
  string(REPLACE "]" " " text "${text}")
  string(REPLACE ";" " " text "${text}")
  string(REGEX MATCHALL "@KAVOLINK@\\([^)\n]*\\)" links "${text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^@KAVOLINK@\\((.*)\\)$" "\\1" target "${link}")
    string(STRIP "${target}" target)
    # A title after the target: (file "title").
    string(REGEX REPLACE "[ \t]+\".*$" "" target "${target}")
    string(REGEX REPLACE "^<(.*)>$" "\\1" target "${target}")
    if(target STREQUAL "" OR target MATCHES "^(https?|mailto):" OR target MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "#.*$" "" path "${target}")
    string(REPLACE "%20" " " path "${path}")
    if(path MATCHES "^/")
      set(resolved "${SOURCE_DIR}${path}")
    else()
      set(resolved "${page_dir}/${path}")
    endif()
    math(EXPR checked "${checked} + 1")
    if(NOT EXISTS "${resolved}")
      string(APPEND failures "${page_name}: the link (${target}) names a missing file\n")
    endif()
  endforeach()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "links that name no file:\n${failures}")
endif()
message(STATUS "links_test: ${checked} relative links checked, all found")
