// SPDX-License-Identifier: MIT
// A fixture for the runs on a full device: a small memory file system
// mounted in a scratch folder. Mounting needs root; elsewhere the test skips.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/cli/run_program.h"

class FullDeviceTest : public testing::Test {
 protected:
  // Makes the folder name in scratch_ and mounts there a memory file system
  // of deviceSize ("64k"); the test skips when none can be mounted.
  void MountDevice(const std::string& name, const std::string& deviceSize);
  // Unmounts the device, if it was mounted.
  void TearDown() override;

  ScratchDirectory scratch_;
  // The mounted folder's path.
  std::string device_;
  bool mounted_ = false;
};
