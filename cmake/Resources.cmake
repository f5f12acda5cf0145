# windres compiles resource scripts: into the object that Windows builds link
# into an executable, and on the host into the .res that tests load into
# winsim, so they check the very script the exe carries.
#
# r412_compile_res(<name> <rc file> [FORMAT res|coff] [INCLUDES dir...] [DEPENDS file...])
# makes ${CMAKE_CURRENT_BINARY_DIR}/<name>.res (or <name>.res.obj for coff), a
# target <name>_res that builds it, and sets <name>_RES_FILE to its path.
function(r412_compile_res name rc_file)
  cmake_parse_arguments(ARG "" "FORMAT" "INCLUDES;DEPENDS" ${ARGN})
  if(NOT ARG_FORMAT)
    set(ARG_FORMAT res)
  endif()
  if(ARG_FORMAT STREQUAL "coff")
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.res.obj)
    set(windres ${CMAKE_RC_COMPILER})
  else()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
    set(windres ${R412_WINDRES})
  endif()
  set(include_flags)
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND include_flags -I ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${windres} ${include_flags} --input-format=rc --output-format=${ARG_FORMAT} -o ${output} ${rc_file}
    DEPENDS ${rc_file} ${ARG_DEPENDS}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Compiling ${name} resources"
    VERBATIM)
  add_custom_target(${name}_res DEPENDS ${output})
  set(${name}_RES_FILE ${output} PARENT_SCOPE)
endfunction()
