# SPDX-License-Identifier: MIT
# Tests of the Windows programs run under Wine, through a wrapper that gives
# them a prefix in the build tree; the build makes that prefix once. Without
# Wine, Python or the GoogleTest sources the tests are left out, said so, and
# SLD2DXF_BUILD_TESTS is off for the rest of the configuration.
find_program(SLD2DXF_WINE wine)
find_program(SLD2DXF_WINESERVER wineserver)
find_program(SLD2DXF_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SLD2DXF_PYTHON)
  find_program(SLD2DXF_PYTHON python3)
endif()
# GoogleTest is built for the target from Debian's sources, no download.
set(SLD2DXF_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built along for a cross build")
set(missing)
if(NOT SLD2DXF_WINE OR NOT SLD2DXF_WINESERVER)
  list(APPEND missing "Wine (wine, wine64)")
endif()
if(NOT SLD2DXF_PYTHON)
  list(APPEND missing "Python 3 (python3)")
endif()
if(NOT EXISTS ${SLD2DXF_GOOGLETEST_SOURCE}/CMakeLists.txt)
  list(APPEND missing "the GoogleTest sources (googletest)")
endif()
if(missing)
  list(JOIN missing ", " missing)
  string(REGEX REPLACE ", ([^,]*)$" " and \\1" missing "${missing}")
  message(WARNING "Without ${missing} the tests of the Windows programs are left out;"
                  " the programs and the ZIP are built.")
  set(SLD2DXF_BUILD_TESTS OFF)
  return()
endif()

# The system locales that a test may give a run (wine-run's SLD2DXF_WINE_LOCALE),
# each made of the C library's own C.UTF-8, so that none need be installed.
set(SLD2DXF_WINE_LOCALES ${PROJECT_BINARY_DIR}/wine-locales)
find_path(SLD2DXF_C_UTF8_LOCALE NAMES LC_CTYPE PATHS /usr/lib/locale/C.utf8 /usr/lib/locale/C.UTF-8
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(SLD2DXF_C_UTF8_LOCALE)
  file(MAKE_DIRECTORY ${SLD2DXF_WINE_LOCALES})
  file(CREATE_LINK ${SLD2DXF_C_UTF8_LOCALE} ${SLD2DXF_WINE_LOCALES}/cs_CZ.UTF-8 SYMBOLIC)
else()
  message(WARNING "No C.UTF-8 locale data in /usr/lib/locale: the Czech code-page cases fail")
endif()

set(SLD2DXF_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(SLD2DXF_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${SLD2DXF_WINE_RUN}
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SLD2DXF_WINE_RUN})

add_custom_command(OUTPUT ${SLD2DXF_WINE_PREFIX}/system.reg
  COMMAND ${SLD2DXF_WINE_RUN} --make-prefix
  COMMENT "Making the Wine prefix of the build tree")
add_custom_target(wine_prefix ALL DEPENDS ${SLD2DXF_WINE_PREFIX}/system.reg)

# Test lists are read when the tests run, in the prefix the build has made.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
