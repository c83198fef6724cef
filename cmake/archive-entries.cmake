# Run by CPack after it made the .tar.gz, before its checksum is taken: packs
# the staged folder again with GNU tar, which gives the top folder an entry
# of its own, as CPack's archive writer does not, so that every tool that
# unpacks it makes that folder with its mode. Members in name order, every
# time SOURCE_DATE_EPOCH's and the owner root's, and gzip with no name or
# time of its own: the same bytes from any build.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.tar\\.gz$")
    continue()
  endif()
  get_filename_component(staging ${package} DIRECTORY)
  get_filename_component(name ${package} NAME)
  string(REGEX REPLACE "\\.tar\\.gz$" "" folder ${name})
  execute_process(
    COMMAND tar --sort=name --mtime=@$ENV{SOURCE_DATE_EPOCH} --owner=root:0 --group=root:0
            --format=gnu -cf - ${folder}
    COMMAND gzip -9 -n
    WORKING_DIRECTORY ${staging}
    OUTPUT_FILE ${package}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
