// SPDX-License-Identifier: MIT
// The run of sld2slb from the banner to the exit code.
#pragma once

// Makes, or adds to, replaces in and deletes from, the library that the
// command line names; always ends the process: 0 once the new library is in
// place, 1 when the command, a slide, a name or the library is refused (the
// library then untouched), 81, 82 or 83 when the new library file cannot be
// created, written, or closed and put in place, 84 when memory runs out, 255
// after a break.
[[noreturn]] void RunUpdate();
