// SPDX-License-Identifier: MIT
// The text of a slide or a slide library read back into its bytes: the
// records in the forms the text names, the header and directory as given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_sink.h"
#include "slide/slide_writer.h"

// Why a line of a text makes no bytes.
enum class TextFault {
  kNone,
  kEmpty,           // no line but blanks and comments
  kUnknownKind,     // a line's first word is no word of the text form
  kOutOfPlace,      // a line where its kind cannot stand
  kMissingValue,    // a line that ends before its last field
  kExtraValue,      // a line with more than its kind holds
  kBadValue,        // a field that is not the number, word or name it must be
  kOutOfRange,      // a number that does not fit its field
  kFillTooLong,     // a fill vertex past the 15 that a fill may hold
  kFillOrder,       // a fill-start inside a fill, a fill-end outside one
  kNameTooLong,     // a library name longer than 31 bytes
  kPointsDiffer,    // the drawn points or colour given are not the record's
  kAspectDiffers,   // the aspect's number given is not the stored value's
  kHeaderForm,      // an old-form header high byte first, a test word against the order
  kAddressDiffers,  // a member that is not where its entry's address says
  kSizeDiffers,     // an entry's size that is not its slide's extent
  kNoEnd,           // the text ends inside a slide, before its end record
};

struct TextParse {
  TextFault fault = TextFault::kNone;
  std::size_t lineNumber = 0;  // from 1; 0 for a fault of the whole text
  bool Failed() const { return fault != TextFault::kNone; }
};

// Reads one text at a time. It holds a slide writer (64 KiB), so programs
// keep one at module level; it never ends the process.
class SlideTextReader {
 public:
  SlideTextReader() = default;
  SlideTextReader(const SlideTextReader&) = delete;
  SlideTextReader& operator=(const SlideTextReader&) = delete;

  // Makes the bytes that the text of size bytes at text describes into
  // *bytes (emptied first); lines end in LF or CR LF. On a fault *bytes
  // holds nothing of use. *isLibrary tells whether the text is a library's.
  TextParse Read(const char* text, std::size_t size, std::vector<std::uint8_t>* bytes,
                 bool* isLibrary);

 private:
  struct State;
  SlideWriter writer_;
};
