// SPDX-License-Identifier: MIT
// The fatal report for an unreadable or malformed slide.
#include "driver/dxf_output.h"
#include "platform/process_end.h"
#include "programs/common/slide_report.h"

namespace {

constexpr int kSlideErrorExitCode = 1;

}  // namespace

// The DXF file is left as it stands: neither finished nor closed, and what its
// writer still buffers is not written out.
void SlideError(std::string_view message) {
  ShowSlideReport(message);
  EndProcess(kSlideErrorExitCode);
}
