// SPDX-License-Identifier: MIT
// The run of dxf2sld from the banner to the exit code.
#pragma once

// Makes a slide of every drawing that the command line names; always ends
// the process: 0 when every drawing became its slide, 1 when a name was not
// found, a drawing could not be read or drawn, or the command was wrong,
// 81-83 when an output file failed, 84 when memory ran out.
[[noreturn]] void RunDrawings();
