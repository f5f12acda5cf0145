# Read by CPack once for each generator: the installer takes the program and
# its helper, and is named after the release.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_COMPONENTS_ALL program installer)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_R412_SETUP_NAME})
endif()
