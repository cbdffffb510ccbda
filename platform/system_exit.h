// The system's own end of the process, beneath EndProcess; for platform/ only.
#pragma once

// Flushes the C and C++ standard streams of a program that embeds the
// writers, then ends the process with exitCode; never returns.
[[noreturn]] void ExitSystemProcess(int exitCode);
