// SPDX-License-Identifier: MIT
// Fresh module state for harnesses that run several conversions in one process.
#include "tests/support/module_reset.h"

#include "dxf/dxf_writer.h"
#include "slide/slide_reader_test_hooks.h"

void ResetConverterModules() {
  DXFnewWriter();
  SlideReaderResetForTest();
}
