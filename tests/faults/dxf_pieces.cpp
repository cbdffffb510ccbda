// SPDX-License-Identifier: MIT
// A DXF file cut into the pieces its writer hands on one at a time.
#include "tests/faults/dxf_pieces.h"

#include <stdexcept>
#include <string_view>

#include "tests/support/slide_format_facts.h"

namespace {

// Cuts a finished DXF file into consecutive pieces, each with its end offset and the entity it
// falls in. The form picks the splitter: binary steps from group to group by value size, ASCII
// collects all CR LF lines first and then pairs them. Both pass each type name to a tracker before
// storing the piece, so an entity begins with its own type group.
constexpr std::size_t kRealSize = 8;
constexpr std::size_t kIntegerSize = 2;
constexpr std::string_view kLineEnd = "\r\n";

// The kind of value a group code carries in this writer's files.
bool IsRealCode(int code) { return code == 10 || code == 20 || code == 11 || code == 21; }
bool IsIntegerCode(int code) { return code == 62; }

// Follows the entity count through the type groups (code 0).
class EntityTracker {
 public:
  void SawType(std::string_view type) {
    if (type == "LINE") {
      // The first LINE gets 0, the second 1; the number then holds for the groups that follow
      // until another LINE, ENDSEC or EOF. Other types, such as SECTION, leave it unchanged.
      current_ = ++lineCount_ - 1;
    } else if (type == "ENDSEC" || type == "EOF") {
      current_ = kFileEnd;
    }
  }
  int Current() const { return current_; }

 private:
  int lineCount_ = 0;
  int current_ = kFileStart;
};

std::vector<DxfPiece> SplitBinary(const std::string& file) {
  if (file.compare(0, kBinaryDxfSentinel.size(), kBinaryDxfSentinel) != 0) {
    throw std::invalid_argument("no binary sentinel");
  }
  std::vector<DxfPiece> pieces{{kBinaryDxfSentinel.size(), kFileStart}};
  EntityTracker tracker;
  std::size_t offset = kBinaryDxfSentinel.size();
  while (offset < file.size()) {
    const int code = static_cast<unsigned char>(file[offset]);
    std::size_t end = offset + 1;
    // With its one-byte code, a real group takes 9 bytes and an integer group 3; any other code is
    // read as NUL-terminated text.
    if (IsRealCode(code)) {
      end += kRealSize;
    } else if (IsIntegerCode(code)) {
      end += kIntegerSize;
    } else {
      const std::size_t nul = file.find('\0', end);
      if (nul == std::string::npos) throw std::invalid_argument("text group without its NUL");
      if (code == 0) tracker.SawType(std::string_view(file).substr(end, nul - end));
      end = nul + 1;
    }
    // Only the fixed-size groups can overrun here, as text has already found its NUL.
    if (end > file.size()) throw std::invalid_argument("group cut by the end of the file");
    pieces.push_back({end, tracker.Current()});
    offset = end;
  }
  return pieces;
}

std::vector<DxfPiece> SplitAscii(const std::string& file) {
  std::vector<std::string_view> lines;
  std::vector<std::size_t> ends;
  std::size_t offset = 0;
  while (offset < file.size()) {
    const std::size_t lineEnd = file.find(kLineEnd, offset);
    if (lineEnd == std::string::npos) throw std::invalid_argument("line without CR LF");
    lines.push_back(std::string_view(file).substr(offset, lineEnd - offset));
    offset = lineEnd + kLineEnd.size();
    ends.push_back(offset);
  }
  if (lines.size() % 2 != 0) throw std::invalid_argument("a code line without its value");
  std::vector<DxfPiece> pieces;
  EntityTracker tracker;
  for (std::size_t index = 0; index < lines.size(); index += 2) {
    // Looks ahead to the value, so the code line too counts to the new entity.
    if (lines[index] == " 0") tracker.SawType(lines[index + 1]);
    pieces.push_back({ends[index], tracker.Current()});
    pieces.push_back({ends[index + 1], tracker.Current()});
  }
  return pieces;
}

}  // namespace

std::vector<DxfPiece> SplitDxfPieces(const std::string& file, ExpectedDxf::Form form) {
  return form == ExpectedDxf::Form::kBinary ? SplitBinary(file) : SplitAscii(file);
}
