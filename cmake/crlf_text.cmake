# SPDX-License-Identifier: MIT
# Writes the text file INPUT as OUTPUT with every line ended by CR LF, whatever
# it had: cmake -DINPUT=... -DOUTPUT=... -P crlf_text.cmake.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
