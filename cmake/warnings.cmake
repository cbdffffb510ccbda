# SPDX-License-Identifier: MIT
# Compiler warnings: one set for every target of the project, tests included.
option(SLD2DXF_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(sld2dxf_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(sld2dxf_warnings INTERFACE
    -Wall -Wextra -Wpedantic
    -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Wcast-align
    -Wnon-virtual-dtor -Woverloaded-virtual -Wdouble-promotion -Wformat=2
    -Wimplicit-fallthrough -Wmissing-declarations -Wundef
    $<$<BOOL:${SLD2DXF_WARNINGS_AS_ERRORS}>:-Werror>)
elseif(MSVC)
  target_compile_options(sld2dxf_warnings INTERFACE
    /W4 $<$<BOOL:${SLD2DXF_WARNINGS_AS_ERRORS}>:/WX>)
endif()

# Gives target the project's warnings. Only the build tree knows the warnings
# target, so an installed library does not pass it on to its users.
function(sld2dxf_target_warnings target)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:sld2dxf_warnings>)
endfunction()
