# Packages: a .tar.gz of the installed tree (`cmake --workflow --preset
# archive`); for Windows, a .zip of one folder holding the programs, the
# example input, the README and the license, and beside it an archive of the
# programs' debug information. The Debian packages are Debian's own tools'
# work (debian/); the target deb runs them on a copy of the sources.
set(CPACK_PACKAGE_NAME vecdouble)
set(CPACK_PACKAGE_VENDOR "The vecdouble developers")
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
  set(CPACK_GENERATOR TGZ)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_VECDOUBLE_SYSTEM)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/archive-entries.cmake)
endif()
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/artefact-checksums.cmake)
set(CPACK_VECDOUBLE_SOURCE_DATE_EPOCH ${VECDOUBLE_SOURCE_DATE_EPOCH})
set(CPACK_VECDOUBLE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_VECDOUBLE_DOC_PAGES ${VECDOUBLE_DOC_PAGES})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-generators.cmake)
include(CPack)
if(WIN32)
  return()
endif()

# The Debian packages, built by dpkg-buildpackage from a copy of the
# sources in this build folder, so that the checkout stays as it was; they
# and their checksums end in packages/.
add_custom_target(deb
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${PROJECT_BINARY_DIR}/debian-build
          -DPACKAGES=${CPACK_PACKAGE_DIRECTORY} -DVERSION=${PROJECT_VERSION}
          -DSTAMP=${VECDOUBLE_SOURCE_DATE_EPOCH}
          -P ${CMAKE_CURRENT_LIST_DIR}/debian-package.cmake
  USES_TERMINAL
  VERBATIM
  COMMENT "Building the Debian packages with dpkg-buildpackage")
