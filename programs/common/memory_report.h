// SPDX-License-Identifier: MIT
// The end of a run that ran out of memory, the same in every program.
#pragma once

#include "programs/common/exit_codes.h"

// Shows "Nedostatek pameti!" as a report (BEL first, CR LF) and ends the run
// with kOutOfMemoryExitCode; allocates nothing. The process end's clean-up
// removes the temporary files, as on every way out.
[[noreturn]] void EndOutOfMemory();

// Runs the steps of a program's run, which end the process; a run that cannot
// have the memory it needs ends with EndOutOfMemory instead of a crash.
[[noreturn]] void RunReportingOutOfMemory(void (*steps)());
