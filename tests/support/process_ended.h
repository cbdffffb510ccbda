// SPDX-License-Identifier: MIT
// Lets a test reach a fatal path without ending the test process.
#pragma once

// Thrown in place of ending the process once InterceptProcessEnd is in force.
struct ProcessEnded {
  int exitCode;
};

// From now on EndProcess throws ProcessEnded instead of ending the process.
void InterceptProcessEnd();
