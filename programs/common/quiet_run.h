// SPDX-License-Identifier: MIT
// A quiet run (/Q): no banner and no progress field, the report lines and
// errors only, so that a log of many runs holds one line for each file.
#pragma once

#include <string_view>

// Set once, from the command line, before the banner.
void SetQuietRun(bool quiet);
bool QuietRun();

// What ends a conversion line before its first percentage field: the dots
// and the blanks the field overwrites, or in a quiet run the dots alone, to
// which " Hotovo." or the report's line end follows.
std::string_view ConversionLineEnd();

// Writes the bytes that rewrite a percentage field, unless the run is quiet.
void ShowProgressOutput(std::string_view output);
