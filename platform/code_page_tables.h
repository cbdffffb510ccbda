// SPDX-License-Identifier: MIT
// The characters of the single-byte code pages, the same tables on every
// system, for text whose code page a file names rather than the system.
#pragma once

// Bytes below 128 are ASCII in each table. The characters of bytes 128 to 255
// in the code page (437, 850, 852, 855, 857, 860, 861, 863, 865, 866, 869,
// 874, 1250 to 1258, 28591, 28592), 0 for a byte that it leaves without one;
// nullptr for any other code page.
const char16_t* CodePageUpperHalf(unsigned codePage);
