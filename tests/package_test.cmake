# Builds the user's package with the same command as the README, unpacks it
# and checks what a user would get: exactly the two programs and the text,
# each program passing the check of the build, and both within their sizes.
#   cmake -DBUILD_DIR=<build> -DOBJDUMP=<objdump> -DSOURCE_DIR=<src> -P package_test.cmake
set(zip ${BUILD_DIR}/KAVO-1.8-win32.zip)
set(limit_KAVO.exe 1048576)
set(limit_KAVOINST.exe 12288)

file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target package
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${zip})
  message(FATAL_ERROR "the package target failed:\n${out}")
endif()

set(unpacked ${BUILD_DIR}/tests/package-unpacked)
file(REMOVE_RECURSE ${unpacked})
file(ARCHIVE_EXTRACT INPUT ${zip} DESTINATION ${unpacked})
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${unpacked} ${unpacked}/*)
list(SORT entries)
if(NOT entries STREQUAL "KAVO.TXT;KAVO.exe;KAVOINST.exe")
  message(FATAL_ERROR "the package holds [${entries}], not KAVO.TXT, KAVO.exe, KAVOINST.exe")
endif()

set(failures "")
foreach(program KAVO.exe KAVOINST.exe)
  set(exe ${unpacked}/${program})
  execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DEXE=${exe}
                          -P ${SOURCE_DIR}/cmake/check_pe.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(APPEND failures "${program} fails the program check: ${out}\n")
  endif()
  # Stripped: a program with a symbol table still has its debug names.
  execute_process(COMMAND ${OBJDUMP} -t ${exe} OUTPUT_VARIABLE symbols)
  if(symbols MATCHES "\\[ *[0-9]+\\]")
    string(APPEND failures "${program} still carries symbols\n")
  endif()
  file(SIZE ${exe} size)
  message(STATUS "${program}: ${size} bytes (at most ${limit_${program}})")
  if(size GREATER limit_${program})
    string(APPEND failures "${program} has ${size} bytes, more than ${limit_${program}}\n")
  endif()
endforeach()

# The user text: Windows line ends throughout, single-byte text of the
# Windows code page (no UTF-8 sequences, no control characters besides the
# line ends), and it speaks of what the user does with the package.
file(READ ${unpacked}/KAVO.TXT hex HEX)
string(REGEX MATCHALL "(..)" bytes "${hex}")
set(previous "")
foreach(byte IN LISTS bytes)
  if(byte STREQUAL "0a" AND NOT previous STREQUAL "0d")
    string(APPEND failures "KAVO.TXT has a line end without CR\n")
    break()
  endif()
  if(byte MATCHES "^[01][0-9a-f]$" AND NOT byte MATCHES "^0[ad]$")
    string(APPEND failures "KAVO.TXT has the control byte 0x${byte}\n")
    break()
  endif()
  if(byte MATCHES "^c[2-3]$")
    string(APPEND failures "KAVO.TXT looks like UTF-8 (byte 0x${byte})\n")
    break()
  endif()
  set(previous ${byte})
endforeach()
file(READ ${unpacked}/KAVO.TXT text)
foreach(needed "KAVOINST.EXE" "Alt+Ctrl+Z" "Enter" "Uninstall KAVO" "Add/Remove Programs")
  string(FIND "${text}" "${needed}" at)
  if(at LESS 0)
    string(APPEND failures "KAVO.TXT does not mention ${needed}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
