# 64-bit Windows: the build Wine runs on this machine.
set(R412_WINDOWS_BUILD win64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake)
