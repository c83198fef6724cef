# Packages: a Debian package and a .tar.gz of the installed tree, both made
# by `cmake --workflow --preset package` from a dynamically linked build; for
# Windows, a .zip of the programs with the README and the example input.
set(CPACK_PACKAGE_NAME vecdouble)
set(CPACK_PACKAGE_VENDOR "The vecdouble developers")
set(CPACK_PACKAGE_CONTACT "The vecdouble developers <developers@vecdouble.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "double five integers from a file into another")
set(CPACK_PACKAGE_DESCRIPTION
    "Two small console programs that do one job in two manners: read five\n"
    "integers from input.txt in the current directory, double each of them and\n"
    "write the results, one per line, to output.txt, narrating the three phases\n"
    "in Italian.\n"
    "\n"
    "vecdouble-stream reads and writes through C++ file streams and never\n"
    "stops early. vecdouble-text stops at the first failed input or output\n"
    "statement with a run-time error report and the error number as its exit\n"
    "status.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-generators.cmake)
include(CPack)
if(WIN32)
  return()
endif()

# What Debian wants in the package's documentation directory; not part of a
# plain install.
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${changelog}
  COMMAND ${GZIP} -9 -n -f ${changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  VERBATIM)
add_custom_target(debian-changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog}.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
