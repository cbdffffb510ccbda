// SPDX-License-Identifier: MIT
// Writes the fuzz target's seed corpus: slides that reach every record kind,
// every header check and every way a slide can fail, drawn with the slide builder.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "tests/support/slide_builder.h"

namespace {

// Draws small slides with SlideBuilder, aimed at particular paths through a slide reader, and
// passes them as named byte strings to WriteOrCheckSeeds. Seeds collects them in one list, and
// helpers supply the slides that are used more than once or built in a loop. EveryRecordKind and
// FillOf return builders without an end record, so the caller decides what follows and in which
// byte form the slide is written.
SlideBuilder EveryRecordKind() {
  SlideBuilder slide;
  // The Ignored codes 0x80 and 0xFA are the two ends of the range that the slide format leaves
  // undefined, so both limits of that range are covered.
  slide.Vector(10, 20, 30, 40)
      .OffsetVector(5, -2, 10, -10)
      .Color(1)
      .CommonEndpoint(3, 4)
      .Ignored(0x80)
      .Ignored(0xFA, 0x55)
      .FillOpen()
      .Fill(5, 5)
      .FillClose()
      .Color(0)
      .Vector(639, 479, 0, 0);
  return slide;
}

SlideBuilder FillOf(int vertexCount) {
  SlideBuilder slide;
  slide.FillOpen();
  // FillOf(15) gives the vertices (0, 0) to (14, 14) and leaves the fill open; the caller adds
  // FillClose.
  for (int vertex = 0; vertex < vertexCount; ++vertex) {
    slide.Fill(static_cast<std::int16_t>(vertex), static_cast<std::int16_t>(vertex));
  }
  return slide;
}

// More than the reader's 64 KiB read buffer, so that it refills mid-record.
std::string LargerThanTheReadBuffer() {
  SlideBuilder slide;
  // A vector record takes 8 bytes, so 8300 of them make 66,400 bytes, above the buffer's 65,536.
  // The remainders keep the points on a 640 by 480 screen, so the casts to 16 bits lose nothing.
  for (int index = 0; index < 8300; ++index) {
    slide.Vector(static_cast<std::int16_t>(index % 640), static_cast<std::int16_t>(index % 480),
                 static_cast<std::int16_t>(index * 7 % 640),
                 static_cast<std::int16_t>(index * 3 % 480));
  }
  return slide.End().Bytes();
}

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  auto add = [&seeds](std::string name, std::string bytes) {
    seeds.push_back({std::move(name), std::move(bytes)});
  };
  add("tiny", SlideBuilder().Vector(0, 0, 639, 479).End().Bytes());
  add("header_only_end", SlideBuilder().End().Bytes());
  add("every_record_kind", EveryRecordKind().End().Raw({1, 0, 2, 0}).Bytes());
  // The aspect is width over height times 10,000,000: 7500000 means 0.75, close to 479 / 639.
  add("portrait", SlideBuilder(Screen(479, 639, 7500000)).Vector(479, 639, 0, 0).End().Bytes());
  add("square", SlideBuilder(Screen(1, 1, 10000000)).Vector(32767, -32768, 0, 1).End().Bytes());
  // 1000000 is a ratio of exactly 0.1 and the next seed's 999999 is one step below it, so the pair
  // shows on which side a comparison falls.
  add("lowest_aspect", SlideBuilder(Screen(639, 479, 1000000)).End().Bytes());
  add("low_aspect", SlideBuilder(Screen(639, 479, 999999)).End().Bytes());
  add("negative_aspect", SlideBuilder(Screen(639, 479, -13333333)).End().Bytes());
  add("zero_high_x", SlideBuilder(Screen(0, 479, 13333333)).End().Bytes());
  add("negative_high_y",
      SlideBuilder(Screen(639, -1, 13333333)).Vector(1, 1, 2, 2).End().Bytes());
  SlideHeaderFields lowerCase;
  lowerCase.signature = "AutoCAD slide\r\n\x1a";
  add("not_a_slide", SlideBuilder(lowerCase).End().Bytes());
  add("short_header", SlideBuilder().CutTo(18).Bytes());
  add("cut_in_header_tail", SlideBuilder().CutTo(29).Bytes());
  add("no_end_record", SlideBuilder().Vector(1, 2, 3, 4).Bytes());
  // A vector record has 8 bytes and this cut leaves 5, so the slide stops inside a record;
  // no_end_record stops after a whole one.
  add("cut_vector", SlideBuilder().Vector(1, 2, 3, 4).CutTo(kSlideHeaderSize + 5).Bytes());
  add("cut_offset_vector",
      SlideBuilder().OffsetVector(1, 2, 3, 4).CutTo(kSlideHeaderSize + 4).Bytes());
  add("cut_common_endpoint",
      SlideBuilder().CommonEndpoint(1, 2).CutTo(kSlideHeaderSize + 2).Bytes());
  add("cut_fill", SlideBuilder().Fill(1, 2).CutTo(kSlideHeaderSize + 3).Bytes());
  add("fill_15_vertices", FillOf(15).FillClose().End().Bytes());
  add("fill_16_vertices", FillOf(16).FillClose().End().Bytes());
  add("vertices_before_any_fill", SlideBuilder().Fill(1, 1).Fill(2, 2).End().Bytes());
  // The common endpoint is counted from (32767, 32767), so its offset of 1 gives 32768, one more
  // than a signed 16-bit coordinate can hold.
  add("wrap_past_32767", SlideBuilder()
                             .Vector(32767, 32767, 0, 0)
                             .CommonEndpoint(1, 1)
                             .OffsetVector(-128, 127, 127, -128)
                             .End()
                             .Bytes());
  add("every_colour", [] {
    SlideBuilder slide;
    // The counter is an int because a std::uint8_t would go from 255 back to 0 and the loop would
    // never end.
    for (int color = 0; color < 256; ++color) {
      slide.Color(static_cast<std::uint8_t>(color)).CommonEndpoint(1, -1);
    }
    return slide.End().Bytes();
  }());
  add("larger_than_read_buffer", LargerThanTheReadBuffer());
  add("every_record_kind_high_byte_first", EveryRecordKind().End().HighByteFirstBytes());
  add("every_record_kind_old_form", EveryRecordKind().End().OldFormBytes());
  // The aspect starts at offset 23, so 27 bytes keep just its first four.
  add("old_form_cut_in_aspect", SlideBuilder().End().OldFormBytes().substr(0, 27));
  return seeds;
}

}  // namespace

int main(int argumentCount, char** argumentValues) {
  return WriteOrCheckSeeds(argumentCount, argumentValues,
                           {Seeds(), ".sld", "update_fuzz_corpus"});
}
