// SPDX-License-Identifier: MIT
// Writes the library fuzz target's seed corpus: libraries that reach every
// directory check, every extent form and every name rule, built with the
// library builder.
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

// Builds slide libraries with LibraryBuilder, sound ones and ones with a single departure from the
// format, and passes their bytes as named seeds to WriteOrCheckSeeds. The two slides made here
// serve as the contents of most entries. Many seeds start from TwoSlides and change one thing, so
// that a reader's answer can be traced to that change.
const std::string kSlide = SlideBuilder().Vector(0, 0, 639, 479).End().Bytes();
const std::string kColourSlide =
    SlideBuilder().Color(1).OffsetVector(5, 5, -5, -5).CommonEndpoint(3, 3).End().Bytes();

// Returns a new builder each time, so a change made for one seed does not reach the next. Position
// 0 is DOOR and position 1 is WINDOW in the calls that take an index.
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
  add("bytes_after_nul",
      TwoSlides().NameField(1, std::string("W\0x", 3) + std::string(29, '\0')));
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
  add("records_past_the_extent", LibraryBuilder()
                                     .Slide("RUNS", SlideBuilder().Vector(1, 2, 3, 4).Bytes())
                                     .Slide("NEXT", kSlide));
  // sld2slb replaces DOOR and door goes with it, ADDED takes the place of
  // Added, STAIR is deleted; the old form and the high-byte-first form stay.
  add("update_every_step",
      LibraryBuilder()
          .Slide("DOOR", kSlide)
          .Slide("Added", kColourSlide)
          .Slide("OLD", SlideBuilder().Vector(1, 2, 3, 4).End().OldFormBytes())
          .Slide("door", kSlide)
          .Slide("HIGH", SlideBuilder().Color(5).End().HighByteFirstBytes())
          .Slide("STAIR", kColourSlide));
  // The replacing slide of a library's "door" is stored as DOOR, its file's
  // name in upper case.
  add("replaced_name_in_lower_case",
      LibraryBuilder().Slide("door", kSlide).Slide("WINDOW", kColourSlide));
  add("damaged_slide_between_good_ones",
      LibraryBuilder()
          .Slide("GOOD", kSlide)
          .Slide("CUT", SlideBuilder().Vector(1, 2, 3, 4).CutTo(36).Bytes())
          .Slide("ALSO", kColourSlide));
  return seeds;
}

}  // namespace

int main(int argumentCount, char** argumentValues) {
  return WriteOrCheckSeeds(argumentCount, argumentValues,
                           {Seeds(), ".slb", "update_library_fuzz_corpus"});
}
