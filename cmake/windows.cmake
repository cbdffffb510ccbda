# SPDX-License-Identifier: MIT
# Windows programs: static, with version information and a manifest, checked
# for the DLLs they import, and packed into a ZIP with the README, the licence
# and the manual pages as text.

enable_language(RC)

# The version as Windows numbers a file (four parts), and the copyright line of the licence.
set(SLD2DXF_FILE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," SLD2DXF_FILE_VERSION_COMMAS ${SLD2DXF_FILE_VERSION})
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE SLD2DXF_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
set(SLD2DXF_COPYRIGHT "${SLD2DXF_COPYRIGHT}, MIT License")

# Makes target a program of the Windows ZIP: linked statically (it needs no
# DLL beyond those of the system), with its version information and
# application manifest, for Windows Vista and later, whose calls it imports
# (CancelSynchronousIo, GetTickCount64); tests check both.
# sld2dxf_windows_program(target [DESCRIPTION "what it does"]).
function(sld2dxf_windows_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "DESCRIPTION" "")
  set(SLD2DXF_PROGRAM ${target})
  set(SLD2DXF_PROGRAM_DESCRIPTION "${program_DESCRIPTION}")
  if(NOT SLD2DXF_PROGRAM_DESCRIPTION)
    set(SLD2DXF_PROGRAM_DESCRIPTION "${PROJECT_DESCRIPTION}")
  endif()
  set(SLD2DXF_PROGRAM_MANIFEST ${PROJECT_BINARY_DIR}/${target}.exe.manifest)
  set(resources ${PROJECT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_program.manifest.in
                 ${SLD2DXF_PROGRAM_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_program.rc.in ${resources} @ONLY)
  set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS ${SLD2DXF_PROGRAM_MANIFEST})
  target_sources(${target} PRIVATE ${resources})
  target_link_options(${target} PRIVATE -static
    -Wl,--major-subsystem-version,6,--minor-subsystem-version,0
    -Wl,--major-os-version,6,--minor-os-version,0)
  if(SLD2DXF_INSTALL)
    install(TARGETS ${target} RUNTIME DESTINATION .)
  endif()
  if(SLD2DXF_BUILD_TESTS)
    add_test(NAME ${target}_imports_only_system_dlls
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${target}>
              -P ${PROJECT_SOURCE_DIR}/cmake/check_windows_imports.cmake)
    add_test(NAME ${target}_version_and_manifest
      COMMAND ${SLD2DXF_PYTHON} ${PROJECT_SOURCE_DIR}/tests/windows/check_program_file.py
              --program $<TARGET_FILE:${target}> --version ${PROJECT_VERSION})
  endif()
endfunction()

# Every program of the family is one of the ZIP.
foreach(program IN LISTS SLD2DXF_PROGRAMS)
  sld2dxf_windows_program(${program} DESCRIPTION "${SLD2DXF_${program}_DESCRIPTION}")
endforeach()

if(NOT SLD2DXF_INSTALL)
  return()
endif()

# The ZIP's texts, each with CR LF line ends as every Windows editor shows
# them: the README for Windows users, the licence and the manual pages.
set(zip_texts ${PROJECT_BINARY_DIR}/zip)
set(crlf_script ${PROJECT_SOURCE_DIR}/cmake/crlf_text.cmake)
function(sld2dxf_zip_text source name)
  add_custom_command(OUTPUT ${zip_texts}/${name}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${zip_texts}/${name} -P ${crlf_script}
    DEPENDS ${source} ${crlf_script}
    COMMENT "Writing ${name} of the ZIP with CR LF line ends"
    VERBATIM)
endfunction()
sld2dxf_zip_text(${PROJECT_SOURCE_DIR}/docs/windows-readme.txt README.txt)
set(texts ${zip_texts}/README.txt)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  sld2dxf_zip_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
  list(APPEND texts ${zip_texts}/LICENSE.txt)
endif()

# The manual pages as plain text in their Windows form (-rW1: Windows names
# and examples, nothing of what POSIX systems alone have).
find_program(SLD2DXF_GROFF groff)
if(SLD2DXF_GROFF)
  foreach(program IN LISTS SLD2DXF_MANUAL_PAGES)
    set(page ${program}.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/${page}.in ${PROJECT_BINARY_DIR}/${page} @ONLY)
    set(rendered ${PROJECT_BINARY_DIR}/${program}.windows.txt)
    add_custom_command(OUTPUT ${rendered}
      COMMAND sh -c "'${SLD2DXF_GROFF}' -t -man -Tascii -P-cbou -rW1 '${PROJECT_BINARY_DIR}/${page}' > '${rendered}'"
      DEPENDS ${PROJECT_BINARY_DIR}/${page}
      COMMENT "Rendering the manual page ${page} as text for Windows"
      VERBATIM)
    sld2dxf_zip_text(${rendered} ${program}.txt)
    list(APPEND texts ${zip_texts}/${program}.txt)
  endforeach()
else()
  list(TRANSFORM SLD2DXF_MANUAL_PAGES APPEND .txt OUTPUT_VARIABLE left_out)
  list(JOIN left_out ", " left_out)
  message(WARNING "Without groff (groff-base) the ZIP leaves out the manual pages (${left_out}).")
endif()
add_custom_target(zip_texts ALL DEPENDS ${texts})
install(FILES ${texts} DESTINATION .)

# `cmake --build --preset windows --target package` makes sld2dxf-<version>-windows-x86_64.zip.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME sld2dxf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME sld2dxf-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
# The files at the ZIP's top: "Extract All" into the folder that README.txt
# puts on PATH leaves the programs in that folder, not one below it.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
