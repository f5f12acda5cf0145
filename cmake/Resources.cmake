# Host builds read the program's resources from the compiled .res that windres
# makes from the resource script, as the Windows builds link it.
#
# r412_compile_res(<name> <rc file> [INCLUDES dir...] [DEPENDS file...])
# makes ${CMAKE_CURRENT_BINARY_DIR}/<name>.res and a target <name>_res.
function(r412_compile_res name rc_file)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEPENDS" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
  set(include_flags)
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND include_flags -I ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${R412_WINDRES} ${include_flags} --input-format=rc --output-format=res -o ${output} ${rc_file}
    DEPENDS ${rc_file} ${ARG_DEPENDS}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Compiling ${name}.res"
    VERBATIM)
  add_custom_target(${name}_res DEPENDS ${output})
endfunction()

# Runs a Windows test program under Wine (label "wine"), on this build's own
# prefix and, when there is no display, on a virtual one. Only the 64-bit build
# registers them: the machines this runs on cannot execute 32-bit x86 code.
function(r412_add_wine_test name)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run ${ARGN})
  set_tests_properties(${name} PROPERTIES
    LABELS wine
    RESOURCE_LOCK wine
    TIMEOUT 300
    ENVIRONMENT "R412_WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix")
endfunction()
