// SPDX-License-Identifier: MIT
// The fatal report for an unreadable or malformed slide.
#include "programs/sld2dxf/slide_error.h"
#include "platform/process_end.h"
#include "programs/common/exit_codes.h"
#include "programs/common/slide_report.h"

// The DXF file is left as it stands: neither finished nor closed, and what its
// writer still buffers is not written out.
void SlideError(std::string_view message) {
  ShowSlideReport(message);
  EndProcess(kFailureExitCode);
}
