// The fatal report for an unreadable or malformed slide.
#include "platform/console.h"
#include "platform/process_end.h"
#include "slide/slide_reader.h"

namespace {

constexpr std::size_t kMessageSize = 32;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBell = "\a";
constexpr std::string_view kAbortLine = "Trasko abort.\r\n";
constexpr int kSlideErrorExitCode = 1;

}  // namespace

// The DXF file is left as it stands: neither finished nor closed, and what its
// writer still buffers is not written out.
void SlideError(std::string_view message) {
  ConsoleWrite(kLineEnd);
  ConsoleWrite(std::string(kBell) + std::string(message.substr(0, kMessageSize)) +
               std::string(kLineEnd));
  ConsoleWrite(kAbortLine);
  ConsoleWrite(kLineEnd);
  EndProcess(kSlideErrorExitCode);
}
