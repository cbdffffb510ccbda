// SPDX-License-Identifier: MIT
// The console's report of its own failure, the same on every system.
#include <cstring>

#include "platform/console.h"
#include "platform/process_end.h"
#include "platform/system_primitives.h"

namespace {
constexpr std::string_view kRuntimeErrorText = "Runtime error ";
}  // namespace

// Built without the heap or the writer's number text: the console has failed,
// and this must work whatever else has.
void EndWithRuntimeError(int errorNumber) {
  char digits[16];
  int length = 0;
  unsigned value = static_cast<unsigned>(errorNumber);
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char report[40];
  std::size_t reportSize = kRuntimeErrorText.size();
  std::memcpy(report, kRuntimeErrorText.data(), reportSize);
  while (length > 0) report[reportSize++] = digits[--length];
  report[reportSize++] = '\r';
  report[reportSize++] = '\n';
  WriteErrorOutput(std::string_view(report, reportSize));
  EndProcess(errorNumber);
}
