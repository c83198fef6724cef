# The archives' member times, as the build's own stamps, and in UTC: a zip
# records its members' times in local time.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VECDOUBLE_SOURCE_DATE_EPOCH})
endif()
set(ENV{TZ} UTC0)

# Read by CPack once per generator: the archive holds the installed tree
# with the README and the license at its top, in a file named for its
# system and processor.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_VECDOUBLE_SYSTEM})
  set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/archive-top.cmake)
endif()
