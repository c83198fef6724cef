# Run by CPack after it made the packages. The debug-symbol package that
# CPack makes lists its files in md5sums by their paths in CPack's staging
# folder instead of their paths in the package, which leaves the package
# with a wrong md5sums and the build's folder in it. It is made again with
# dpkg-deb, from the same files, with the paths the package installs them
# at, the modes Debian's packages have and the link to the documentation
# that they carry; dpkg-deb stamps it with SOURCE_DATE_EPOCH.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS ${tree}/DEBIAN/md5sums sums)
  set(fixed)
  foreach(line IN LISTS sums)
    string(REGEX REPLACE "^([0-9a-f]+)  .*/(usr/lib/debug/.*)$" "\\1  \\2" line "${line}")
    string(APPEND fixed "${line}\n")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${fixed}")
  # Modes set, not taken from the umask: data files, and searchable folders.
  file(GLOB_RECURSE debug_files ${tree}/usr/*)
  foreach(debug_file IN LISTS debug_files)
    file(CHMOD ${debug_file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  # As Debian's own debug-symbol packages: the documentation is the package's.
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym SYMBOLIC)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true ${tree}/*)
  foreach(folder IN ITEMS ${tree} ${folders})
    if(IS_DIRECTORY ${folder} AND NOT IS_SYMLINK ${folder})
      file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
           GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${CPACK_VECDOUBLE_SOURCE_DATE_EPOCH}
            dpkg-deb --root-owner-group -Zgzip --build ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
