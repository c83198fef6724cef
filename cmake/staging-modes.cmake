# Run by CPack once the tree to package is staged, before it is packed: every
# folder of it searchable and readable by all (0755), whatever the umask
# under which CPack made it, so that the packages are the same bytes from
# any build.
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(folder IN ITEMS ${CPACK_TEMPORARY_DIRECTORY} ${folders})
  if(IS_DIRECTORY ${folder} AND NOT IS_SYMLINK ${folder})
    file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
