// SPDX-License-Identifier: MIT
// A small memory file system mounted in a scratch folder.
#include "tests/faults/full_device.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Mounts a size-limited tmpfs on a new scratch folder and records success, so that teardown
// detaches only what was mounted.
constexpr mode_t kOpenDirectory = 0755;

}  // namespace

void FullDeviceTest::MountDevice(const std::string& name, const std::string& deviceSize) {
  device_ = scratch_.PathOf(name);
  ASSERT_EQ(mkdir(device_.c_str(), kOpenDirectory), 0);
  const std::string options = "size=" + deviceSize;
  if (mount("tmpfs", device_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  }
  // Reached only after a successful mount, since the skip above returns.
  mounted_ = true;
}

void FullDeviceTest::TearDown() {
  // MNT_DETACH unhooks the folder even if it is still in use.
  if (mounted_) umount2(device_.c_str(), MNT_DETACH);
}
