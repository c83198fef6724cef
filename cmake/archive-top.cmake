# Run by CPack as it stages the .tar.gz, after the install: the README, the
# page it links to and the license at the top of the archive's folder, what
# a user who unpacks it sees first.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL ${CPACK_VECDOUBLE_SOURCE_DIR}/README.md ${CPACK_VECDOUBLE_SOURCE_DIR}/LICENSE
     DESTINATION ${CMAKE_INSTALL_PREFIX} FILE_PERMISSIONS ${readable})
file(INSTALL ${CPACK_VECDOUBLE_SOURCE_DIR}/docs/side-by-side.md
     DESTINATION ${CMAKE_INSTALL_PREFIX}/docs FILE_PERMISSIONS ${readable})
