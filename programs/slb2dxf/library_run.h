// SPDX-License-Identifier: MIT
// The run of slb2dxf from the banner to the exit code.
#pragma once

// Lists, extracts or converts the slides of the library that the command line
// names, or shows the usage when it asks for it; always ends the process: 0
// when every slide asked for was written (or listed) and after the usage, 1
// when the library is missing or malformed, a name is unknown or a slide was
// not written, 84 when memory ran out, or the code of a fatal report.
[[noreturn]] void RunLibrary();
