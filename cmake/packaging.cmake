# Packages: a Debian package with its debug-symbol package and a .tar.gz of
# the installed tree, all made by `cmake --workflow --preset package` from a
# dynamically linked build; for Windows, a .zip of one folder holding the
# programs, the example input, the README and the license, and beside it an
# archive of the programs' debug information.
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
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
# Folders get the same mode whatever the umask of the build.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/staging-modes.cmake)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vecdouble-${PROJECT_VERSION}-win32)
  set(symbols ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}-symbols.zip)
  # Beside each program's debug information, a map of its routines that a
  # text editor reads.
  set(maps)
  foreach(program IN ITEMS vecdouble-stream vecdouble-text)
    add_custom_command(OUTPUT ${VECDOUBLE_SHIPPED_DIR}/${program}.map.txt
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DPROGRAM=$<TARGET_FILE:${program}>
              -DMAP=${VECDOUBLE_SHIPPED_DIR}/${program}.map.txt
              -P ${CMAKE_CURRENT_LIST_DIR}/routine-map.cmake
      DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/routine-map.cmake
      VERBATIM)
    list(APPEND maps ${VECDOUBLE_SHIPPED_DIR}/${program}.map.txt)
  endforeach()
  add_custom_command(OUTPUT ${symbols}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CPACK_PACKAGE_DIRECTORY}
    # The members' modes set, not taken from the umask.
    COMMAND chmod 0644 vecdouble-stream.exe.debug vecdouble-stream.map.txt
                       vecdouble-text.exe.debug vecdouble-text.map.txt
    # Every time of each member is SOURCE_DATE_EPOCH's, where it is set, in
    # UTC: a zip records its members' times in local time.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VECDOUBLE_SOURCE_DATE_EPOCH} TZ=UTC0
            ${CMAKE_COMMAND} -E tar cf ${symbols} --format=zip
            vecdouble-stream.exe.debug vecdouble-stream.map.txt
            vecdouble-text.exe.debug vecdouble-text.map.txt
    WORKING_DIRECTORY ${VECDOUBLE_SHIPPED_DIR}
    DEPENDS vecdouble-stream vecdouble-text ${maps}
    VERBATIM)
  add_custom_target(symbols-archive ALL DEPENDS ${symbols})
else()
  set(CPACK_GENERATOR DEB TGZ)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_VECDOUBLE_SYSTEM)
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-rebuild.cmake)
endif()
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/artefact-checksums.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_VECDOUBLE_SOURCE_DATE_EPOCH ${VECDOUBLE_SOURCE_DATE_EPOCH})
set(CPACK_VECDOUBLE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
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
