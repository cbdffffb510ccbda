// SPDX-License-Identifier: MIT
// Runs the fuzz target over the files and directories named on the command
// line, without libFuzzer: the corpus replayed in every test run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

std::vector<std::filesystem::path> InputsUnder(const std::filesystem::path& given) {
  std::vector<std::filesystem::path> inputs;
  if (!std::filesystem::is_directory(given)) return {given};
  for (const auto& entry : std::filesystem::directory_iterator(given)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argumentCount, char** argumentValues) {
  if (argumentCount < 2) {
    std::fprintf(stderr, "usage: %s FILE_OR_DIRECTORY...\n", argumentValues[0]);
    return 2;
  }
  LLVMFuzzerInitialize(&argumentCount, &argumentValues);
  std::size_t replayed = 0;
  for (int index = 1; index < argumentCount; ++index) {
    for (const std::filesystem::path& path : InputsUnder(argumentValues[index])) {
      std::ifstream file(path, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
      }
      const std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::fprintf(stderr, "%zu inputs replayed\n", replayed);
  // An empty corpus would replay nothing and prove nothing.
  return replayed > 0 ? 0 : 1;
}
