# The hardening that Debian gives its own packages (dpkg-buildflags with
# hardening=+all, for the architecture built for), plus the stack clash and
# control-flow protections that newer Debian releases add where the
# processor has them: -fcf-protection on x86, -mbranch-protection=standard
# on arm64. Where dpkg-buildflags is missing, the same flags as Debian 12
# gives them. A flag the compiler refuses for its target is left out.
# Position independence comes with the programs' own linking: the dynamic
# programs are PIE, the static ones are not (a static PIE start-up costs
# some 18,000 instructions more).
#
# Flags passed through the environment are the build's own, as a Debian
# package build passes dpkg-buildflags' there (CPPFLAGS within CXXFLAGS:
# CMake reads no CPPFLAGS): the project then adds only what they lack of the
# stack clash and control-flow protections.
set(flags_passed "$ENV{CXXFLAGS}$ENV{LDFLAGS}")
set(hardening_compile -fstack-protector-strong -D_FORTIFY_SOURCE=2)
set(hardening_link -Wl,-z,relro -Wl,-z,now)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT flags_passed STREQUAL "")
  set(hardening_compile)
  set(hardening_link)
elseif(DPKG_BUILDFLAGS)
  set(hardening_compile)
  set(hardening_link)
  set(host_architecture)
  if(VECDOUBLE_DEBIAN_ARCHITECTURE)
    set(host_architecture DEB_HOST_ARCH=${VECDOUBLE_DEBIAN_ARCHITECTURE})
  endif()
  foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${host_architecture}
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
set(added -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
  list(APPEND added -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  list(APPEND added -mbranch-protection=standard)
endif()
list(REMOVE_ITEM hardening_compile -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
include(CheckCXXCompilerFlag)
separate_arguments(passed UNIX_COMMAND "$ENV{CXXFLAGS}")
foreach(flag IN LISTS added)
  if(flag IN_LIST passed)
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "VECDOUBLE_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported})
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
