# Builds the Debian packages as a packager would, with dpkg-buildpackage -us
# -uc -b, from a copy of the sources in WORK/NAME: the tracked files of a
# checkout, or every file but build/ of a tree that is none. The packages
# and SHA256SUMS, which sha256sum -c reads, go to PACKAGES.
# DEB_BUILD_OPTIONS of the environment reach the build (nocheck skips the
# tests). Run with cmake -DSOURCE=... -DWORK=... -DPACKAGES=... -DNAME=... -P.
file(REMOVE_RECURSE ${WORK})
set(tree ${WORK}/${NAME})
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

# Every file of the copy dated as the release, its newest changelog entry:
# the documents are installed with the times their files bear, which would
# otherwise be the checkout's.
execute_process(COMMAND dpkg-parsechangelog -STimestamp WORKING_DIRECTORY ${tree}
  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${tree} -exec touch -h -d @${stamp} {} +
  COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND dpkg-buildpackage -us -uc -b WORKING_DIRECTORY ${tree}
  COMMAND_ERROR_IS_FATAL ANY)

file(GLOB packages ${WORK}/*.deb ${WORK}/*.ddeb)
file(REMOVE_RECURSE ${PACKAGES})
file(MAKE_DIRECTORY ${PACKAGES})
set(sums)
list(SORT packages)
foreach(package IN LISTS packages)
  get_filename_component(name ${package} NAME)
  file(COPY ${package} DESTINATION ${PACKAGES})
  file(SHA256 ${package} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${PACKAGES}/SHA256SUMS "${sums}")
