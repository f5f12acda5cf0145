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
