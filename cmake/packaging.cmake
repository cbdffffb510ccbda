# SPDX-License-Identifier: MIT
# The Debian package: `cpack` in the build tree makes sld2dxf_<version>_<arch>.deb.
set(SLD2DXF_PACKAGE_MAINTAINER "sld2dxf maintainers <maintainers@sld2dxf.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sld2dxf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description lists every program with its line, each shown as it stands.
set(CPACK_PACKAGE_DESCRIPTION "Programs for AutoCAD slides (.SLD) and slide libraries (.SLB): \
they convert slides into DXF drawings, in binary or ASCII DXF, draw them as SVG pictures \
that any web browser shows, and make slide libraries and mend them. The programs:")
foreach(program IN LISTS SLD2DXF_PROGRAMS)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "\n ${program}: ${SLD2DXF_${program}_DESCRIPTION}")
endforeach()
string(APPEND CPACK_PACKAGE_DESCRIPTION "\n\nThe package also holds the DXF writer as a static C++ library \
with its CMake package (find_package(sld2dxf CONFIG), target sld2dxf::dxf).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SLD2DXF_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the shared libraries that the program loads: none when
# it is linked static (SLD2DXF_STATIC_PROGRAMS), the C and C++ runtimes otherwise.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/" "\\\\.swp\\$")

include(CPack)
