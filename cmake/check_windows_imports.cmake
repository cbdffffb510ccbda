# SPDX-License-Identifier: MIT
# Fails unless the Windows program PROGRAM imports from KERNEL32 and msvcrt
# only, the DLLs that every Windows has: cmake -DOBJDUMP=... -DPROGRAM=... -P this file.
cmake_minimum_required(VERSION 3.20)
set(allowed kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
  OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${result}")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
set(seen)
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" name "${import}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" name)
  if(NOT name IN_LIST allowed)
    message(FATAL_ERROR "${PROGRAM} imports ${name}")
  endif()
  list(APPEND seen ${name})
endforeach()
if(NOT "kernel32.dll" IN_LIST seen)
  message(FATAL_ERROR "no import of KERNEL32 found in ${PROGRAM}: ${dump}")
endif()
message(STATUS "${PROGRAM} imports ${seen}")
