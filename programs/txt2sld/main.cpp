// SPDX-License-Identifier: MIT
// The entry point of txt2sld.
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/txt2sld/slide_making_run.h"

int main(int argumentCount, char** argumentValues) {
  KeepArguments(argumentCount, argumentValues);
  PrepareConsole();
  PrepareFiles();
  RunSlideMaking();
}
