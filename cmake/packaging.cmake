# Packages: a .tar.gz of the installed tree (`cmake --workflow --preset
# archive`); for Windows, a .zip of one folder holding the programs, the
# example input, the README and the license, and beside it a zip of the
# programs' debug information. Each archive is made by the target archive
# from an install into a staging folder (archive.cmake); the Debian packages
# are Debian's own tools' work (debian/), which the target deb runs on a
# copy of the sources.
set(VECDOUBLE_PACKAGES ${PROJECT_BINARY_DIR}/packages)
set(archive_pages)
if(WIN32)
  set(archive_name vecdouble-${PROJECT_VERSION}-win32)
  set(archive_format zip)
  set(symbols ${VECDOUBLE_PACKAGES}/${archive_name}-symbols.zip)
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
  # Made as archive.cmake makes the zip: the members named in order, their
  # modes set, not taken from the umask, and every time the build's stamp,
  # in UTC.
  add_custom_command(OUTPUT ${symbols}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VECDOUBLE_PACKAGES}
    COMMAND chmod 0644 vecdouble-stream.exe.debug vecdouble-stream.map.txt
                       vecdouble-text.exe.debug vecdouble-text.map.txt
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VECDOUBLE_SOURCE_DATE_EPOCH} TZ=UTC0
            ${CMAKE_COMMAND} -E tar cf ${symbols} --format=zip
            vecdouble-stream.exe.debug vecdouble-stream.map.txt
            vecdouble-text.exe.debug vecdouble-text.map.txt
    WORKING_DIRECTORY ${VECDOUBLE_SHIPPED_DIR}
    DEPENDS vecdouble-stream vecdouble-text ${maps}
    VERBATIM)
  add_custom_target(symbols-archive ALL DEPENDS ${symbols})
  set(archive_depends symbols-archive)
else()
  string(TOLOWER "vecdouble-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}"
         archive_name)
  set(archive_format gnutar)
  # The README, the pages it links to and the license at the top of the
  # folder, what a user who unpacks it sees first.
  string(REPLACE ";" "$<SEMICOLON>" pages "${VECDOUBLE_DOC_PAGES}")
  set(archive_pages -DFIRST_PAGES=README.md$<SEMICOLON>LICENSE -DPAGES=${pages})
  set(archive_depends manual-pages)
endif()
add_custom_target(archive
  COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DSOURCE=${PROJECT_SOURCE_DIR}
          -DNAME=${archive_name} -DFORMAT=${archive_format} -DPACKAGES=${VECDOUBLE_PACKAGES}
          -DVERSION=${PROJECT_VERSION} -DSTAMP=${VECDOUBLE_SOURCE_DATE_EPOCH} ${archive_pages}
          -P ${CMAKE_CURRENT_LIST_DIR}/archive.cmake
  DEPENDS vecdouble-stream vecdouble-text ${archive_depends}
  VERBATIM
  COMMENT "Making ${archive_name} from an install of the build")
if(WIN32)
  return()
endif()

# The Debian packages, built by dpkg-buildpackage from a copy of the
# sources in this build folder, so that the checkout stays as it was; they
# and their checksums end in packages/.
add_custom_target(deb
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${PROJECT_BINARY_DIR}/debian-build
          -DPACKAGES=${VECDOUBLE_PACKAGES} -DVERSION=${PROJECT_VERSION}
          -DSTAMP=${VECDOUBLE_SOURCE_DATE_EPOCH}
          -P ${CMAKE_CURRENT_LIST_DIR}/debian-package.cmake
  USES_TERMINAL
  VERBATIM
  COMMENT "Building the Debian packages with dpkg-buildpackage")
