// SPDX-License-Identifier: MIT
// Fresh state of sld2slb's own modules for harnesses that run several
// updates in one process; nothing in the program calls these.
#pragma once

// Lets go of the old library and returns the run to its state at start.
void UpdateRunResetForTest();

// Lets go of the new library's temporary file, should a run have left it
// open, and returns the writer to its state at start.
void NewLibraryResetForTest();
