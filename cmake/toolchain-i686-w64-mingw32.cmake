# 32-bit Windows, the product build.
set(R412_WINDOWS_BUILD win32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake)
