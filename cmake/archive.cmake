# Makes the archive that a user unpacks, PACKAGES/NAME.tar.gz (FORMAT
# gnutar) or PACKAGES/NAME.zip (FORMAT zip), from an install of the build
# tree BUILD into a staging folder, NAME, that is the archive's one folder;
# FIRST_PAGES, files of SOURCE, go to its top beside the installed tree,
# and its docs/ folder takes PAGES. Then writes SHA256SUMS beside the
# artefacts of VERSION. The same bytes from any build: members in name
# order, every folder 0755 whatever the umask, every time STAMP's.
set(staging ${BUILD}/archive-staging)
set(folder ${staging}/${NAME})
file(REMOVE_RECURSE ${staging})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${folder}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(TRANSFORM FIRST_PAGES PREPEND ${SOURCE}/)
list(TRANSFORM PAGES PREPEND ${SOURCE}/)
if(FIRST_PAGES)
  file(INSTALL ${FIRST_PAGES} DESTINATION ${folder} FILE_PERMISSIONS ${readable})
endif()
if(PAGES)
  file(INSTALL ${PAGES} DESTINATION ${folder}/docs FILE_PERMISSIONS ${readable})
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${staging} ${folder}/*)
foreach(entry IN ITEMS ${NAME} ${entries})
  if(IS_DIRECTORY ${staging}/${entry} AND NOT IS_SYMLINK ${staging}/${entry})
    file(CHMOD ${staging}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()

file(MAKE_DIRECTORY ${PACKAGES})
if(FORMAT STREQUAL "gnutar")
  # GNU tar gives the folder an entry of its own, so that every tool that
  # unpacks it makes the folder with its mode; gzip adds no name or time.
  execute_process(
    COMMAND tar --sort=name --mtime=@${STAMP} --owner=root:0 --group=root:0 --format=gnu
            -cf - ${NAME}
    COMMAND gzip -9 -n
    WORKING_DIRECTORY ${staging}
    OUTPUT_FILE ${PACKAGES}/${NAME}.tar.gz
    COMMAND_ERROR_IS_FATAL ANY)
else()
  # The files alone, named in order; a zip records its members' times in
  # local time.
  set(files)
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY ${staging}/${entry})
      list(APPEND files ${entry})
    endif()
  endforeach()
  list(SORT files)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${STAMP} TZ=UTC0
            ${CMAKE_COMMAND} -E tar cf ${PACKAGES}/${NAME}.zip --format=zip ${files}
    WORKING_DIRECTORY ${staging}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/artefact-checksums.cmake)
