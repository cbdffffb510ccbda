# SPDX-License-Identifier: MIT
# The family's programs, one entry each, the one list that the build, the install,
# the Debian package, the Windows ZIP and the install tests read.

# sld2dxf_program(NAME [FOLDER folder] [MANUAL] DESCRIPTION "what it does")
# NAME is the target and the installed program; FOLDER the source folder that
# builds it, programs/NAME unless given, and programs/NAME as well once the
# program has moved there; MANUAL says that docs/NAME.1.in is its manual page.
# DESCRIPTION is the line that Windows shows for the program and that the
# Debian package lists it with. Sets SLD2DXF_PROGRAMS, SLD2DXF_MANUAL_PAGES
# and, for each program, SLD2DXF_<NAME>_FOLDER and SLD2DXF_<NAME>_DESCRIPTION.
function(sld2dxf_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "MANUAL" "FOLDER;DESCRIPTION" "")
  if(program_UNPARSED_ARGUMENTS OR NOT program_DESCRIPTION)
    message(FATAL_ERROR "sld2dxf_program(${name}): give a DESCRIPTION and nothing unknown")
  endif()
  set(folder programs/${name})
  if(program_FOLDER AND EXISTS ${PROJECT_SOURCE_DIR}/${program_FOLDER}/CMakeLists.txt)
    set(folder ${program_FOLDER})
  endif()
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
    message(FATAL_ERROR "The program ${name} has no folder: neither ${program_FOLDER} nor ${folder}")
  endif()
  set(SLD2DXF_${name}_FOLDER ${folder} PARENT_SCOPE)
  set(SLD2DXF_${name}_DESCRIPTION "${program_DESCRIPTION}" PARENT_SCOPE)
  set(SLD2DXF_PROGRAMS ${SLD2DXF_PROGRAMS} ${name} PARENT_SCOPE)
  if(program_MANUAL)
    set(SLD2DXF_MANUAL_PAGES ${SLD2DXF_MANUAL_PAGES} ${name} PARENT_SCOPE)
  endif()
endfunction()

set(SLD2DXF_PROGRAMS)
set(SLD2DXF_MANUAL_PAGES)
sld2dxf_program(sld2dxf MANUAL
  DESCRIPTION "AutoCAD slide (.SLD) to DXF converter")
sld2dxf_program(slb2dxf MANUAL
  DESCRIPTION "AutoCAD slide library (.SLB): list, extract or convert to DXF")
sld2dxf_program(sld2slb MANUAL
  DESCRIPTION "AutoCAD slide library (.SLB): make one, add, replace or delete its slides")
sld2dxf_program(sld2svg MANUAL
  DESCRIPTION "AutoCAD slides, libraries and folders drawn as SVG pictures, with a gallery")
sld2dxf_program(dxf2sld MANUAL DESCRIPTION "DXF drawings (ASCII or binary) made into AutoCAD slides (.SLD)")
sld2dxf_program(sld2txt MANUAL
  DESCRIPTION "AutoCAD slides and libraries as text: every record, for reading and diffs")
sld2dxf_program(txt2sld MANUAL
  DESCRIPTION "AutoCAD slides and libraries made back, byte for byte, from their text")

# The list for the scripts that check what a build made (the Windows ZIP's
# check): one program a line, followed by " manual" when it has a manual page.
set(programs_text "")
foreach(program IN LISTS SLD2DXF_PROGRAMS)
  string(APPEND programs_text ${program})
  if(program IN_LIST SLD2DXF_MANUAL_PAGES)
    string(APPEND programs_text " manual")
  endif()
  string(APPEND programs_text "\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/programs.txt CONTENT "${programs_text}")
