# Builds the Debian packages as a packager would, with dpkg-buildpackage -us
# -uc -b, from a copy of the sources in WORK/vecdouble-VERSION: the tracked files of a
# checkout, or every file but build/ of a tree that is none. The packages
# and SHA256SUMS, written as for the other artefacts, go to PACKAGES.
# DEB_BUILD_OPTIONS of the environment reach the build (nocheck skips the
# tests). Run with cmake -DSOURCE=... -DWORK=... -DPACKAGES=... -DVERSION=...
# -DSTAMP=... -P.
file(REMOVE_RECURSE ${WORK})
set(tree ${WORK}/vecdouble-${VERSION})
if(EXISTS ${SOURCE}/.git)
  execute_process(COMMAND git -C ${SOURCE} ls-files
    OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" files "${files}")
else()
  file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
  list(FILTER files EXCLUDE REGEX "^build/")
endif()
foreach(file IN LISTS files)
  if(file STREQUAL "" OR NOT EXISTS ${SOURCE}/${file})
    continue()
  endif()
  get_filename_component(folder ${file} DIRECTORY)
  file(COPY ${SOURCE}/${file} DESTINATION ${tree}/${folder})
endforeach()

# Every file of the copy dated STAMP, the build's SOURCE_DATE_EPOCH: the
# documents are installed with the times their files bear, which would
# otherwise be the checkout's.
execute_process(COMMAND find ${tree} -exec touch -h -d @${STAMP} {} +
  COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND dpkg-buildpackage -us -uc -b WORKING_DIRECTORY ${tree}
  COMMAND_ERROR_IS_FATAL ANY)

file(GLOB packages ${WORK}/*.deb)
file(REMOVE_RECURSE ${PACKAGES})
file(COPY ${packages} DESTINATION ${PACKAGES})
include(${CMAKE_CURRENT_LIST_DIR}/artefact-checksums.cmake)
