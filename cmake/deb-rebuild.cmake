# Run by CPack after it made the packages: makes each Debian package again
# with dpkg-deb, from the same files, so that its bytes do not depend on the
# build's umask (CPack's archive writer records its members' modes as the
# umask left them) and the debug-symbol package is as Debian's own are.
# CPack lists that package's files in md5sums by their paths in CPack's
# staging folder instead of their paths in the package: they are given the
# paths the package installs them at, data files' modes and the link to the
# main package's documentation that Debian's debug-symbol packages carry.
# dpkg-deb stamps each package with SOURCE_DATE_EPOCH.
set(folder_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(data_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.d?deb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  if(package MATCHES "-dbgsym_.*\\.ddeb$")
    file(STRINGS ${tree}/DEBIAN/md5sums sums)
    set(fixed)
    foreach(line IN LISTS sums)
      string(REGEX REPLACE "^([0-9a-f]+)  .*/(usr/lib/debug/.*)$" "\\1  \\2" line "${line}")
      string(APPEND fixed "${line}\n")
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${fixed}")
    file(GLOB_RECURSE debug_files ${tree}/usr/*)
    foreach(debug_file IN LISTS debug_files)
      file(CHMOD ${debug_file} PERMISSIONS ${data_mode})
    endforeach()
    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym SYMBOLIC)
  endif()
  file(GLOB control_files ${tree}/DEBIAN/*)
  foreach(control_file IN LISTS control_files)
    file(CHMOD ${control_file} PERMISSIONS ${data_mode})
  endforeach()
  file(GLOB_RECURSE folders LIST_DIRECTORIES true ${tree}/*)
  foreach(folder IN ITEMS ${tree} ${folders})
    if(IS_DIRECTORY ${folder} AND NOT IS_SYMLINK ${folder})
      file(CHMOD ${folder} PERMISSIONS ${folder_mode})
    endif()
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${CPACK_VECDOUBLE_SOURCE_DATE_EPOCH}
            dpkg-deb --root-owner-group -Zgzip --build ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
