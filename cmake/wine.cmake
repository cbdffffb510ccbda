# SPDX-License-Identifier: MIT
# Tests of the Windows programs run under Wine, through a wrapper that gives
# them a prefix in the build tree; the build makes that prefix once.
find_program(SLD2DXF_WINE wine REQUIRED)
find_program(SLD2DXF_WINESERVER wineserver REQUIRED)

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
