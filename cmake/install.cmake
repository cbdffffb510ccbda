# SPDX-License-Identifier: MIT
# Install rules: the programs, their manual pages, and the DXF writer as a CMake package.
include(CMakePackageConfigHelpers)

set(SLD2DXF_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/sld2dxf)
set(SLD2DXF_HEADER_DIR ${CMAKE_INSTALL_INCLUDEDIR}/sld2dxf)

install(TARGETS ${SLD2DXF_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The pages carry the project's version in their headers.
foreach(program IN LISTS SLD2DXF_MANUAL_PAGES)
  set(page ${program}.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/${page}.in ${PROJECT_BINARY_DIR}/${page} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The licence, where Debian keeps a package's copyright and licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The writer is static, so the platform layer it writes through goes along
# with it, and so does the DXF file with its fatal report, which ends the
# process. Users see them as sld2dxf::dxf, sld2dxf::dxf_file and
# sld2dxf::platform, the names the build tree's aliases already give them.
set_target_properties(sld2dxf_dxf PROPERTIES EXPORT_NAME dxf)
set_target_properties(sld2dxf_dxf_file PROPERTIES EXPORT_NAME dxf_file)
set_target_properties(sld2dxf_platform PROPERTIES EXPORT_NAME platform)
# Link-time optimisation leaves only GCC's intermediate code in an object
# unless told otherwise: the installed archives hold machine code as well, so
# that a program built without it, or by another compiler, links them as ever.
if(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  foreach(library sld2dxf_dxf sld2dxf_dxf_file sld2dxf_platform)
    target_compile_options(${library} PRIVATE $<$<CONFIG:Release>:-ffat-lto-objects>)
  endforeach()
endif()
install(TARGETS sld2dxf_dxf sld2dxf_dxf_file sld2dxf_platform
  EXPORT sld2dxfTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Headers keep their module folder, so users write #include "dxf/dxf_writer.h"
# as the project itself does. process_end.h lets a program that embeds the
# DXF file take over the process end of a failed one; byte_sink.h, which the
# writer's header includes, lets it choose where the drawing goes; the DXF
# file's header holds its file's handle (files.h, paths.h) and names its exit
# codes (exit_codes.h).
install(FILES ${PROJECT_SOURCE_DIR}/dxf/dxf_writer.h DESTINATION ${SLD2DXF_HEADER_DIR}/dxf)
install(FILES ${PROJECT_SOURCE_DIR}/programs/common/dxf_file.h
  ${PROJECT_SOURCE_DIR}/programs/common/exit_codes.h DESTINATION ${SLD2DXF_HEADER_DIR}/programs/common)
install(FILES ${PROJECT_SOURCE_DIR}/platform/process_end.h
  ${PROJECT_SOURCE_DIR}/platform/byte_sink.h ${PROJECT_SOURCE_DIR}/platform/files.h
  ${PROJECT_SOURCE_DIR}/platform/paths.h
  DESTINATION ${SLD2DXF_HEADER_DIR}/platform)

install(EXPORT sld2dxfTargets
  NAMESPACE sld2dxf::
  FILE sld2dxfTargets.cmake
  DESTINATION ${SLD2DXF_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/sld2dxfConfig.cmake.in
  ${PROJECT_BINARY_DIR}/sld2dxfConfig.cmake
  INSTALL_DESTINATION ${SLD2DXF_PACKAGE_DIR})
# Static libraries are bound to the architecture, so the version file also
# refuses a package built for another pointer size.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/sld2dxfConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/sld2dxfConfig.cmake
  ${PROJECT_BINARY_DIR}/sld2dxfConfigVersion.cmake
  DESTINATION ${SLD2DXF_PACKAGE_DIR})
