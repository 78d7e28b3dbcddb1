# The word tables of find mode are never built from a lost source: a
# missing file, or a language whose file holds no words, stops the
# generator with a message naming it, and no table is written.
#   cmake -DPYTHON=<python> -DSOURCE_DIR=<src> -DWORK_DIR=<dir> -P findwords_sources_test.cmake
set(work ${WORK_DIR}/findwords-sources)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/annotations)
# Every language's file, German's with no annotation left in it.
file(GLOB languages /usr/share/unicode/cldr/common/annotations/*.xml)
file(COPY ${languages} DESTINATION ${work}/annotations)
file(WRITE ${work}/annotations/de.xml "<?xml version=\"1.0\"?>\n<ldml><annotations/></ldml>\n")

set(failures "")
# Each row: the environment of the run, then what its message must name.
set(rows
  "KAVO_COMPOSE=${work}/no-Compose|no-Compose"
  "KAVO_NAMES_LIST=${work}/no-NamesList.txt|no-NamesList.txt"
  "KAVO_KEYSYMS=${work}/no-keysymdef.h|no-keysymdef.h"
  "KAVO_ANNOTATIONS=${work}/none|none/en.xml"
  "KAVO_ANNOTATIONS=${work}/annotations|annotations/de.xml")
foreach(row ${rows})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 setting)
  list(GET fields 1 named)
  file(REMOVE ${work}/words.inc ${work}/check.inc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${setting}
                          ${PYTHON} ${SOURCE_DIR}/tools/findwords.py ${work}/words.inc ${work}/check.inc
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    string(APPEND failures "with ${setting} the generator succeeded\n")
  elseif(NOT out MATCHES "findwords: " OR NOT out MATCHES "${named}")
    string(APPEND failures "with ${setting} the message does not name ${named}: ${out}\n")
  endif()
  if(EXISTS ${work}/words.inc OR EXISTS ${work}/check.inc)
    string(APPEND failures "with ${setting} a table was written\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${work})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
