# What the two Windows toolchain files share: MinGW-w64 for the Windows build
# that the including file names in R412_WINDOWS_BUILD, "win32" or "win64".
# Everything else that differs between the two builds is derived here: the
# processor, the tools' prefix and the machine dlltool writes import
# libraries for.
if(R412_WINDOWS_BUILD STREQUAL "win32")
  set(CMAKE_SYSTEM_PROCESSOR i686)
  set(R412_DLLTOOL_MACHINE i386)
elseif(R412_WINDOWS_BUILD STREQUAL "win64")
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
  set(R412_DLLTOOL_MACHINE i386:x86-64)
else()
  message(FATAL_ERROR "R412_WINDOWS_BUILD is \"${R412_WINDOWS_BUILD}\", not win32 or win64")
endif()

set(CMAKE_SYSTEM_NAME Windows)
set(TOOLCHAIN_PREFIX ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
