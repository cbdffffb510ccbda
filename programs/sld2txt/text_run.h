// SPDX-License-Identifier: MIT
// The run of sld2txt from the command line to the exit code.
#pragma once

// Writes the text of every slide and library that the command line names:
// on standard output, nothing else there, the reports on standard error; or
// with /D, each into NAME.txt in that folder, with the banner and a line for
// each on the console. Always ends the process: 0 when every text was
// written and no slide was damaged, 1 when a name was not found or could not
// be read, a slide or library was damaged or a text was not written, 81-83
// when an output file failed, or the code of a fatal report.
[[noreturn]] void RunTexts();
