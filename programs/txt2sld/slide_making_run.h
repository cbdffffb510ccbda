// SPDX-License-Identifier: MIT
// The run of txt2sld from the banner to the exit code.
#pragma once

// Makes the slide or library that each text the command line names
// describes, byte for byte, beside the text or in the folder after /D; a
// text that does not read is refused with its line and nothing is written
// for it. Always ends the process: 0 when every file was made, 1 when a text
// was not found, did not read or its file was not made, 81-83 when an
// output file failed, or the code of a fatal report.
[[noreturn]] void RunSlideMaking();
