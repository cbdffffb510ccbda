// SPDX-License-Identifier: MIT
// The entry point of sld2txt.
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/sld2txt/text_run.h"

int main(int argumentCount, char** argumentValues) {
  KeepArguments(argumentCount, argumentValues);
  PrepareConsole();
  PrepareFiles();
  RunTexts();
}
