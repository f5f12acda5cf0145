# The Windows program as it ships: built for size, stripped, with its debug
# information in a file beside it, and packed by CPack into a release zip, a
# separate symbols zip, and an installer:
#
#   cpack --preset win32   ->  R412_PWM_Control-<version>-win32.zip
#                              R412_PWM_Control-<version>-win32-symbols.zip
#                              R412_PWM_Control-<version>-win32-setup.exe
#                              R412_PWM_Control-<version>-win32-winget/ (its winget manifests)
#
# r412_release_program(<target> [COMPONENT <component>]) makes <target> such
# a program: the program and pwmctl, its console companion, are, in the
# release's program component; pwmsetup, the installer's helper, is in the
# installer's alone. Every debug file goes into the symbols zip.

# The release's version is the version resource's (res/R412_PWM_Utility.rc);
# pwmctl reports it too, on every preset.
file(STRINGS ${PROJECT_SOURCE_DIR}/res/R412_PWM_Utility.rc version_line REGEX "^#define R412_VERSION_TEXT ")
string(REGEX REPLACE ".*\"([0-9]+\\.[0-9]+\\.[0-9]+)\\.[0-9]+\".*" "\\1" R412_RELEASE_VERSION "${version_line}")
if(NOT R412_RELEASE_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "No version \"a.b.c.d\" in R412_VERSION_TEXT of res/R412_PWM_Utility.rc")
endif()

if(NOT R412_WINDOWS)
  return()
endif()

# Every Windows target is built for size: -Os in place of CMake's -O3, and
# every function and object in a section of its own, so that the linker drops
# what nothing uses. -g: the debug file carries the program's own lines, so a
# crash address can be looked up.
set(CMAKE_C_FLAGS_RELEASE "-Os -g -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -g -DNDEBUG")
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

find_program(R412_OBJCOPY NAMES ${TOOLCHAIN_PREFIX}-objcopy REQUIRED)

set(R412_RELEASE_NAME R412_PWM_Control-${R412_RELEASE_VERSION}-${R412_WINDOWS_BUILD})

function(r412_release_program target)
  cmake_parse_arguments(PARSE_ARGV 1 release "" "COMPONENT" "")
  if(NOT release_COMPONENT)
    set(release_COMPONENT program)
  endif()
  # Stripped after every link; the debug link names the debug file, which a
  # debugger looks for beside the program.
  set(debug_file $<TARGET_FILE_BASE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${R412_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> ${debug_file}
    COMMAND ${R412_OBJCOPY} --strip-all --add-gnu-debuglink=${debug_file} $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Stripping ${target}; its debug information goes to a .debug file beside it"
    VERBATIM)

  # The release: the program; its debug file in the symbols zip.
  install(TARGETS ${target} RUNTIME DESTINATION . COMPONENT ${release_COMPONENT})
  install(FILES $<TARGET_FILE_DIR:${target}>/${debug_file} DESTINATION . COMPONENT symbols)
endfunction()

# Beside the programs, the README for Windows users. Never the stand-in SDK
# library.
configure_file(${PROJECT_SOURCE_DIR}/docs/README.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . COMPONENT program)

set(CPACK_PACKAGE_NAME R412_PWM_Control)
set(CPACK_PACKAGE_VENDOR "R412 PWM Control developers")
set(CPACK_PACKAGE_VERSION ${R412_RELEASE_VERSION})
set(CPACK_GENERATOR ZIP NSIS)
# The zips: the program component (the program, pwmctl, README.txt) and the
# symbols component, one zip each.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program symbols)
set(CPACK_PACKAGE_FILE_NAME ${R412_RELEASE_NAME})
set(CPACK_ARCHIVE_PROGRAM_FILE_NAME ${R412_RELEASE_NAME})
set(CPACK_ARCHIVE_SYMBOLS_FILE_NAME ${R412_RELEASE_NAME}-symbols)

# The installer: NSIS with the project's own script (installer/
# NSIS.template.in, in place of CPack's template), from the program component
# and the installer's helper; the per-generator settings are in
# CPackProjectConfig.cmake.
set(CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/installer ${CMAKE_MODULE_PATH})
if(R412_WINDOWS_BUILD STREQUAL "win64")
  set(CPACK_R412_BITS 64)
  set(CPACK_R412_NSIS_TARGET amd64-unicode)
  set(CPACK_R412_PROGRAM_FILES "$PROGRAMFILES64")
else()
  set(CPACK_R412_BITS 32)
  set(CPACK_R412_NSIS_TARGET x86-unicode)
  set(CPACK_R412_PROGRAM_FILES "$PROGRAMFILES")
endif()
set(CPACK_R412_ICON ${PROJECT_SOURCE_DIR}/res/R412_PWM_Utility.ico)
set(CPACK_R412_RELEASE_NAME ${R412_RELEASE_NAME})
set(CPACK_R412_SETUP_NAME ${R412_RELEASE_NAME}-setup)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/installer/CPackProjectConfig.cmake)
# Beside the installer, the winget manifest set of this build.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/installer/winget.cmake)
include(CPack)
