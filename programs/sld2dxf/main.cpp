// SPDX-License-Identifier: MIT
// The entry point of sld2dxf.
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/sld2dxf/run.h"

namespace {

ConversionRun run;

}  // namespace

int main(int argumentCount, char** argumentValues) {
  KeepArguments(argumentCount, argumentValues);
  PrepareConsole();
  PrepareFiles();
  run.RunConversion();
}
