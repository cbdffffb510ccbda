// SPDX-License-Identifier: MIT
// The command-line arguments on POSIX systems, kept from main.
#include "platform/arguments.h"

namespace {
struct ArgumentState {
  int count = 0;
  char** values = nullptr;
};
ArgumentState state;
}  // namespace

void KeepArguments(int argumentCount, char** argumentValues) {
  state.count = argumentCount > 0 ? argumentCount - 1 : 0;
  state.values = argumentValues;
}

int ArgumentCount() { return state.count; }

std::string_view Argument(int position) {
  if (position < 1 || position > state.count) return {};
  return state.values[position];
}
