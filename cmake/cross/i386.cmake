set(CMAKE_SYSTEM_PROCESSOR i686)
set(VECDOUBLE_DEBIAN_ARCHITECTURE i386)
set(TRIPLE i686-linux-gnu)
# An x86-64 kernel runs i386 programs itself.
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
