// SPDX-License-Identifier: MIT
// The main that both seed-corpus generators share.
#include "fuzz/corpus_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

constexpr int kUsageExitCode = 2;

// True when the file at path holds exactly bytes.
bool Holds(const std::string& path, const std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this a variable; without them the line
  // would declare a function.
  const std::string held((std::istreambuf_iterator<char>(file)),
                         std::istreambuf_iterator<char>());
  // Reading through the buffer iterators leaves the stream's state alone, so a file that failed to
  // open still tests false here and a missing file never matches an empty seed.
  return file && held == bytes;
}

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered and records a failure in the stream, so the result
  // below covers late write errors too.
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int WriteOrCheckSeeds(int argumentCount, char** argumentValues, const SeedCorpus& corpus) {
  const bool check = argumentCount == 3 && std::string(argumentValues[1]) == "--check";
  if (argumentCount != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] DIRECTORY\n", argumentValues[0]);
    return kUsageExitCode;
  }
  // The directory comes last in both forms: index 1 when writing, 2 after --check.
  const std::string directory = argumentValues[argumentCount - 1];
  int differing = 0;
  for (const Seed& seed : corpus.seeds) {
    const std::string path = directory + "/" + seed.name + corpus.extension;
    if (check) {
      if (!Holds(path, seed.bytes)) {
        std::fprintf(stderr, "%s is not the current seed: build %s\n", path.c_str(),
                     corpus.updateTarget.c_str());
        // A check goes on to name every differing seed, while a write stops at its first failure
        // and leaves the earlier files in place.
        ++differing;
      }
    } else if (!Write(path, seed.bytes)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return differing == 0 ? 0 : 1;
}
