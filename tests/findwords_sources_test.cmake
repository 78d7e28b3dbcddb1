# The word tables of find mode and its emoji sequences are never built
# from a lost source: a missing file, or a language whose file holds no
# words, stops the generator with a message naming it, and no table is
# written.
#   cmake -DPYTHON=<python> -DSOURCE_DIR=<src> -DWORK_DIR=<dir> -P findwords_sources_test.cmake
set(work ${WORK_DIR}/findwords-sources)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/annotations)
# Every language's file, German's with no annotation left in it.
file(GLOB languages /usr/share/unicode/cldr/common/annotations/*.xml)
file(COPY ${languages} DESTINATION ${work}/annotations)
file(WRITE ${work}/annotations/de.xml "<?xml version=\"1.0\"?>\n<ldml><annotations/></ldml>\n")

set(failures "")
# The emoji sequences' table likewise: emoji-test.txt missing or cut short,
# the CLDR folders missing.
file(WRITE ${work}/short-emoji-test.txt
  "1F44D 1F3FD ; fully-qualified # \xF0\x9F\x91\x8D E1.0 thumbs up: medium skin tone\n")
# Each row: the generator, the environment of the run, then what its
# message must name.
set(rows
  "findwords|KAVO_COMPOSE=${work}/no-Compose|no-Compose"
  "findwords|KAVO_NAMES_LIST=${work}/no-NamesList.txt|no-NamesList.txt"
  "findwords|KAVO_KEYSYMS=${work}/no-keysymdef.h|no-keysymdef.h"
  "findwords|KAVO_ANNOTATIONS=${work}/none|none/en.xml"
  "findwords|KAVO_ANNOTATIONS=${work}/annotations|annotations/de.xml"
  "emojiseq|KAVO_EMOJI_TEST=${work}/no-emoji-test.txt|no-emoji-test.txt"
  "emojiseq|KAVO_EMOJI_TEST=${work}/short-emoji-test.txt|short-emoji-test.txt has 1 sequences"
  "emojiseq|KAVO_CLDR=${work}/none|none/annotations/en.xml")
foreach(row ${rows})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 generator)
  list(GET fields 1 setting)
  list(GET fields 2 named)
  file(REMOVE ${work}/words.inc ${work}/check.inc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${setting}
                          ${PYTHON} ${SOURCE_DIR}/tools/${generator}.py ${work}/words.inc ${work}/check.inc
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    string(APPEND failures "with ${setting} the generator succeeded\n")
  elseif(NOT out MATCHES "${generator}: " OR NOT out MATCHES "${named}")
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
