// SPDX-License-Identifier: MIT
// The main that both seed-corpus generators share: the seeds written into a
// directory, or compared with the files there.
#pragma once

#include <string>
#include <vector>

// One seed: the name of its file, without the extension, and its bytes.
struct Seed {
  std::string name;
  std::string bytes;
};

// A generator's seeds, the extension of their files (".sld") and the build
// target that rewrites them, which a failed check names.
struct SeedCorpus {
  std::vector<Seed> seeds;
  std::string extension;
  std::string updateTarget;
};

// "PROGRAM DIRECTORY" writes the seeds into DIRECTORY; "PROGRAM --check
// DIRECTORY" compares them with the files there and fails on any that differs
// or is missing. Returns the exit code: 0, 1 on a failure, 2 on a wrong call.
int WriteOrCheckSeeds(int argumentCount, char** argumentValues, const SeedCorpus& corpus);
