# Windows test programs run under Wine, in both Windows builds: labels "wine"
# and the build's own, R412_WINDOWS_BUILD. Each build has its own Wine prefix
# and runs its programs through its own loader (scripts/wine-run), so the
# 32-bit build's tests run the 32-bit program with the 32-bit stand-in SDK.
#
# r412_add_wine_test(<name> <program> [argument]...)
function(r412_add_wine_test name)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run --${R412_WINDOWS_BUILD} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    LABELS "wine;${R412_WINDOWS_BUILD}"
    RESOURCE_LOCK wine
    TIMEOUT 300
    # wine-run's answer when this machine cannot run the 32-bit build.
    SKIP_RETURN_CODE 77
    ENVIRONMENT "R412_WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix")
endfunction()
