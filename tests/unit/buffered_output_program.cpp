// SPDX-License-Identifier: MIT
// A program that embeds the DXF writer: it writes to its own buffered
// standard streams, then has the writer end the process with a report.
#include <cstdio>
#include <iostream>

#include "programs/common/dxf_file.h"

int main() {
  // Both kinds of standard stream hold their text in their own buffers.
  std::ios::sync_with_stdio(false);
  std::printf("text of the C stream;");
  std::cout << "text of the C++ stream;";
  static DxfFile dxf;
  dxf.DXFmode(1);
  dxf.DXFopen("no such directory/PLAN.DXF");
}
