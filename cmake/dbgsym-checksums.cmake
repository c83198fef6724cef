# Run by CPack after it made the packages. The debug-symbol package that
# CPack makes lists its files in md5sums by their paths in CPack's staging
# folder instead of their paths in the package, which leaves the package
# with a wrong md5sums and the build's folder in it. It is made again with
# dpkg-deb, from the same files, with the paths the package installs them
# at; dpkg-deb stamps it with SOURCE_DATE_EPOCH.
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
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${CPACK_VECDOUBLE_SOURCE_DATE_EPOCH}
            dpkg-deb --root-owner-group -Zgzip --build ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
