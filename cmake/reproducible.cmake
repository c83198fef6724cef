# What makes two builds of the same sources the same bytes, wherever the
# checkout lies and whenever its files were written.
#
# The source and build folders are named by relative paths in the debug
# information and wherever else the compiler records a file's path: a source
# file by its path in the source tree, a file made in the build folder under
# build/. The compiler's own folder, the build folder itself, is recorded
# as ".", so that addr2line and a debugger started in the source root name
# and find ./text/read_step.cpp (an empty name would leave the line table's
# folder as it was). Where several maps match, the last wins.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)

# One time for every stamp a build writes (archive members, the PE header):
# SOURCE_DATE_EPOCH when set, else the date of the newest entry of the
# Debian changelog, the release the sources are.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VECDOUBLE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog signatures REGEX "^ -- ")
  list(GET signatures 0 newest)
  string(REGEX REPLACE "^ -- .*>  " "" newest_date "${newest}")
  execute_process(COMMAND date -u -d "${newest_date}" +%s
    OUTPUT_VARIABLE VECDOUBLE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
endif()
if(WIN32)
  # The linker stamps the PE header with it.
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VECDOUBLE_SOURCE_DATE_EPOCH})
endif()
