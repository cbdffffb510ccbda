// SPDX-License-Identifier: MIT
// The conversion run from the banner to the exit code.
#pragma once

// Converts the slide that the command line or the prompt names; always ends
// the process, with 0 after " Hotovo." or with the code of a fatal report.
[[noreturn]] void RunConversion();
