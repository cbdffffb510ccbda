// Writes the library fuzz target's seed corpus: libraries that reach every
// directory check, every extent form and every name rule, built with the
// library builder.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

struct Seed {
  std::string name;
  std::string bytes;
};

const std::string kSlide = SlideBuilder().Vector(0, 0, 639, 479).End().Bytes();
const std::string kColourSlide =
    SlideBuilder().Color(1).OffsetVector(5, 5, -5, -5).CommonEndpoint(3, 3).End().Bytes();

LibraryBuilder TwoSlides() {
  return LibraryBuilder().Slide("DOOR", kSlide).Slide("WINDOW", kColourSlide);
}

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  auto add = [&seeds](std::string name, const LibraryBuilder& library) {
    seeds.push_back({std::move(name), library.Bytes()});
  };
  add("two_slides", TwoSlides());
  add("empty", LibraryBuilder());
  add("unordered_with_gap_and_tail",
      TwoSlides().StoreInOrder({1, 0}).GapBefore(0, "gap").Trailing("tail"));
  add("no_end_entry", TwoSlides().WithoutEndEntry());
  add("cut_in_end_entry", TwoSlides().CutTo(TwoSlides().DirectorySize() - 1));
  add("name_without_nul", TwoSlides().NameField(0, std::string(32, 'N')));
  add("bytes_after_nul", TwoSlides().NameField(1, std::string("W\0x", 3) + std::string(29, '\0')));
  add("address_past_end", TwoSlides().Address(1, 0x7FFFFFFF));
  add("address_in_directory", TwoSlides().Address(0, 40));
  add("shared_address", TwoSlides().Address(1, TwoSlides().StoredAddress(0)));
  add("not_a_library", LibraryBuilder().Header(std::string(32, 'x')).Slide("A", kSlide));
  add("unsafe_and_duplicate_names", LibraryBuilder()
                                        .Slide("CON", kSlide)
                                        .Slide("../UP", kSlide)
                                        .Slide("Door", kSlide)
                                        .Slide("DOOR", kColourSlide)
                                        .Slide("A\x07", kSlide));
  add("records_past_the_extent",
      LibraryBuilder()
          .Slide("RUNS", SlideBuilder().Vector(1, 2, 3, 4).Bytes())
          .Slide("NEXT", kSlide));
  add("damaged_slide_between_good_ones",
      LibraryBuilder()
          .Slide("GOOD", kSlide)
          .Slide("CUT", SlideBuilder().Vector(1, 2, 3, 4).CutTo(36).Bytes())
          .Slide("ALSO", kColourSlide));
  return seeds;
}

}  // namespace

// Writes the seeds into DIRECTORY, or with --check compares them with the
// files there and fails on any that differs or is missing.
int main(int argumentCount, char** argumentValues) {
  const bool check = argumentCount == 3 && std::string(argumentValues[1]) == "--check";
  if (argumentCount != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] DIRECTORY\n", argumentValues[0]);
    return 2;
  }
  const std::string directory = argumentValues[argumentCount - 1];
  int differing = 0;
  for (const Seed& seed : Seeds()) {
    const std::string path = directory + "/" + seed.name + ".slb";
    if (check) {
      std::ifstream file(path, std::ios::binary);
      const std::string held((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
      if (!file || held != seed.bytes) {
        std::fprintf(stderr, "%s is not the current seed: build update_library_fuzz_corpus\n",
                     path.c_str());
        ++differing;
      }
      continue;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
    file.close();
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return differing == 0 ? 0 : 1;
}
