// SPDX-License-Identifier: MIT
// The command-line arguments, kept from main.
#pragma once

#include <string_view>

// Keeps argv for the rest of the run; argv[0] is the program itself.
void KeepArguments(int argumentCount, char** argumentValues);

// The number of arguments after the program name.
int ArgumentCount();

// The argument at position 1, 2, ...; an absent one reads as empty.
std::string_view Argument(int position);
