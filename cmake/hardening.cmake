# The hardening that Debian gives its own packages (dpkg-buildflags with
# hardening=+all), plus the stack clash and control-flow protections that
# newer Debian releases add, for the programs and what they link. Where
# dpkg-buildflags is missing, the same flags as Debian 12 gives them.
# Position independence comes with the programs' own linking: the dynamic
# programs are PIE, the static ones are not (a static PIE start-up costs
# some 18,000 instructions more).
set(hardening_compile -fstack-protector-strong -D_FORTIFY_SOURCE=2)
set(hardening_link -Wl,-z,relro -Wl,-z,now)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  set(hardening_compile)
  set(hardening_link)
  foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-Wl,-z,|^-pie$")
        list(APPEND hardening_link ${flag})
      elseif(flag MATCHES "^-fstack-protector|^-D_FORTIFY_SOURCE|^-fPIE$|^-fstack-clash|^-fcf-protection")
        list(APPEND hardening_compile ${flag})
      endif()
    endforeach()
  endforeach()
endif()
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
  if(NOT flag IN_LIST hardening_compile)
    list(APPEND hardening_compile ${flag})
  endif()
endforeach()
# Fortification needs the optimiser, which a debug build goes without.
list(TRANSFORM hardening_compile REPLACE "^(-D_FORTIFY_SOURCE.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
add_compile_options(${hardening_compile})
add_link_options(${hardening_link})
if(NOT VECDOUBLE_STATIC_LINK)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
