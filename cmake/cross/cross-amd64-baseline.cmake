# Linux on amd64, built by this machine's compiler as for any other
# architecture and run under qemu-user as the architecture's baseline
# processor, so that an instruction beyond the baseline fails a test, not a
# user's run.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VECDOUBLE_DEBIAN_ARCHITECTURE amd64)
set(TRIPLE x86_64-linux-gnu)
set(QEMU x86_64)
set(QEMU_CPU qemu64)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
