# Linux on another processor, with Debian's cross compiler for TRIPLE
# (g++-TRIPLE). What it builds is linked statically and runs on this machine
# under qemu-user (qemu-QEMU-static, as the processor model QEMU_CPU where
# that is set), or directly where the kernel runs it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static, as the programs are: qemu then needs no copy of the target's libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
if(QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${QEMU}-static)
  if(QEMU_CPU)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${QEMU_CPU})
  endif()
endif()
