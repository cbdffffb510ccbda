// SPDX-License-Identifier: MIT
// The console's report of its own failure, and the escaping of bytes it must
// not show as they are, the same on every system.
#include <cstring>

#include "platform/console.h"
#include "platform/process_end.h"
#include "platform/system_primitives.h"

namespace {
constexpr std::string_view kRuntimeErrorText = "Runtime error ";
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kDelete = 127;
// The C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8: the lead
// byte, then a byte of 100xxxxx.
constexpr unsigned char kUtf8C1Lead = 0xC2;
constexpr unsigned char kContinuationMask = 0xE0;
constexpr unsigned char kC1Continuation = 0x80;
}  // namespace

void AppendByteEscape(std::string& shown, unsigned char byte) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  shown += "\\x";
  shown += kHexDigits[byte >> 4];
  shown += kHexDigits[byte & 0xF];
}

std::string ShownWithControlsEscaped(std::string_view text) {
  std::string shown;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const auto byte = static_cast<unsigned char>(text[index]);
    const bool encodedControl =
        byte == kUtf8C1Lead && index + 1 < text.size() &&
        (static_cast<unsigned char>(text[index + 1]) & kContinuationMask) == kC1Continuation;
    if (encodedControl) {
      AppendByteEscape(shown, byte);
      AppendByteEscape(shown, static_cast<unsigned char>(text[++index]));
    } else if (byte < kFirstPrintable || byte == kDelete) {
      AppendByteEscape(shown, byte);
    } else {
      shown += text[index];
    }
  }
  return shown;
}

// Built without the heap or the writer's number text: the console has failed,
// and this must work whatever else has.
void EndWithRuntimeError(int errorNumber) {
  char digits[16];
  int length = 0;
  unsigned value = static_cast<unsigned>(errorNumber);
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char report[40];
  std::size_t reportSize = kRuntimeErrorText.size();
  std::memcpy(report, kRuntimeErrorText.data(), reportSize);
  while (length > 0) report[reportSize++] = digits[--length];
  report[reportSize++] = '\r';
  report[reportSize++] = '\n';
  WriteErrorOutput(std::string_view(report, reportSize));
  EndProcess(errorNumber);
}
