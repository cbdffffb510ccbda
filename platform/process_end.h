// SPDX-License-Identifier: MIT
// The one place where the process ends.
#pragma once

// Ends the process with the exit code; never returns. Every fatal report of the
// converter ends through here, so harnesses can intercept it. Gives the
// terminal its modes back, and flushes the C and C++ standard streams of the
// program before it ends.
[[noreturn]] void EndProcess(int exitCode);

// Called by EndProcess in place of ending the process. It must not return
// (throw or jump back to the harness). Tests and the fuzz target install one;
// nullptr restores the real end.
using ProcessEndHandler = void (*)(int exitCode);
void SetProcessEndHandler(ProcessEndHandler handler);

// Called once by EndProcess before anything else, whoever ends the process:
// a program that writes a file under a temporary name removes it here, so no
// way out leaves a partial file. nullptr removes the cleanup.
using ProcessEndCleanup = void (*)();
void SetProcessEndCleanup(ProcessEndCleanup cleanup);

// Called once by EndProcess after the cleanup, with the exit code, while the
// console is still the run's: a run of many files that a fatal report ends
// shows there how far it came. nullptr removes the notice.
using ProcessEndNotice = void (*)(int exitCode);
void SetProcessEndNotice(ProcessEndNotice notice);
