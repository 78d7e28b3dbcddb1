# What a Windows user downloads: build/KAVO-<version>-win32.zip with the two
# programs and the user text, all in the top folder of the archive.
set(KAVO_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(KAVO_VERSION ${KAVO_PACKAGE_VERSION})
# The user text is kept with plain line ends in the sources; Windows
# editors want CR LF.
configure_file(${CMAKE_SOURCE_DIR}/resources/kavo.txt ${CMAKE_BINARY_DIR}/KAVO.TXT
               @ONLY NEWLINE_STYLE CRLF)

install(TARGETS KAVO KAVOINST RUNTIME DESTINATION . COMPONENT user)
install(FILES ${CMAKE_BINARY_DIR}/KAVO.TXT DESTINATION . COMPONENT user)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME KAVO)
set(CPACK_PACKAGE_VERSION ${KAVO_PACKAGE_VERSION})
set(CPACK_PACKAGE_FILE_NAME KAVO-${KAVO_PACKAGE_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Only the user's files: the test framework has install rules of its own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};KAVO;user;/")
include(CPack)
