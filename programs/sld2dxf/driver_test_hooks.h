// SPDX-License-Identifier: MIT
// sld2dxf's reset, for harnesses that run many conversions in one process;
// nothing in the program calls it.
#pragma once

// Closes the slide file that the last run opened, if any, and forgets its
// names. The run itself never closes the slide, so without this each
// in-process run would keep one more descriptor.
void OpenFilesResetForTest();
