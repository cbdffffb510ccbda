// SPDX-License-Identifier: MIT
// The throwing process end for tests.
#include "tests/support/process_ended.h"

#include "platform/process_end.h"

namespace {
[[noreturn]] void ThrowProcessEnded(int exitCode) { throw ProcessEnded{exitCode}; }
}  // namespace

void InterceptProcessEnd() { SetProcessEndHandler(ThrowProcessEnded); }
