// SPDX-License-Identifier: MIT
// The floor program: only the I/O that a conversion's output requires, none of its work.
//
// usage: sld2dxf_floor SLIDE DXF_OUT REFERENCE_DXF CONSOLE_TRANSCRIPT
//
// REFERENCE_DXF and CONSOLE_TRANSCRIPT are what one run of the converter wrote
// for SLIDE: its DXF file and its console output. The floor reads SLIDE in the
// reader's read size, writes the transcript to the console in the converter's
// writes (the banner, the conversion line, one 8-byte write per record, the
// closing word) and the reference bytes to DXF_OUT in 128-byte blocks and one
// final partial block, interleaved in the same proportions as the converter
// interleaves them. It decodes nothing and formats nothing.
//
// Fairness. The benchmark compares whole processes, so whatever the floor does
// to obtain its bytes counts against it. It therefore neither reads nor parses
// them at start: both files are mapped, and the writes take their bytes
// straight from the mappings, which the converter's own run has just left in
// the page cache. Console writes to /dev/null never touch their bytes; the
// DXF writes copy from the mapping as they would from any buffer, and all the
// floor pays beyond the converter is a page fault per few pages of mapping and
// reading those bytes from memory instead of from a buffer in the cache: a
// slightly slower floor, so the converter's ratio errs low by that much. The
// program uses nothing but system calls, so its start-up is no dearer than the
// converter's. Every failure ends it with exit code 1 and a line on stderr.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The slide reader's read buffer: every read asks for this many bytes.
constexpr std::size_t kSlideReadSize = 64 * 1024;
// The DXF writer's output buffer.
constexpr std::size_t kDxfBlockSize = 128;
// 4 backspaces, a 3-character field and "%".
constexpr std::size_t kProgressWriteSize = 8;
constexpr char kBackspace = '\b';
constexpr char kBannerEnd[] = "\r\n\r\n";
constexpr int kConsole = 1;
constexpr mode_t kNewFilePermissions = 0666;

std::uint8_t slideBuffer[kSlideReadSize];

[[noreturn]] void Fail(const char* what, const char* name) {
  std::fprintf(stderr, "sld2dxf_floor: %s %s: %s\n", what, name, std::strerror(errno));
  std::exit(1);
}

struct Mapping {
  const char* bytes;
  std::size_t size;
};

Mapping MapFile(const char* name) {
  const int file = open(name, O_RDONLY | O_CLOEXEC);
  if (file < 0) Fail("cannot open", name);
  struct stat status {};
  if (fstat(file, &status) != 0) Fail("cannot query", name);
  Mapping mapping{nullptr, static_cast<std::size_t>(status.st_size)};
  if (mapping.size > 0) {
    void* start = mmap(nullptr, mapping.size, PROT_READ, MAP_PRIVATE, file, 0);
    if (start == MAP_FAILED) Fail("cannot map", name);
    mapping.bytes = static_cast<const char*>(start);
  }
  close(file);
  return mapping;
}

void WriteAll(int file, const char* bytes, std::size_t size, const char* name) {
  ssize_t written;
  do {
    written = write(file, bytes, size);
  } while (written < 0 && errno == EINTR);
  if (written != static_cast<ssize_t>(size)) Fail("cannot write", name);
}

// The transcript's writes: banner, conversion line, progress fields, closing word.
struct ConsoleWrites {
  std::size_t bannerSize;
  std::size_t lineSize;
  const char* progress;
  std::size_t progressCount;
  const char* closing;
  std::size_t closingSize;
};

ConsoleWrites SplitTranscript(const Mapping& transcript, const char* name) {
  const char* bytes = transcript.bytes;
  const std::size_t size = transcript.size;
  const std::size_t endSize = sizeof kBannerEnd - 1;
  std::size_t position = 0;
  while (position + endSize <= size &&
         std::memcmp(bytes + position, kBannerEnd, endSize) != 0) {
    ++position;
  }
  ConsoleWrites writes{};
  writes.bannerSize = position + endSize;
  position = writes.bannerSize;
  while (position < size && bytes[position] != kBackspace) ++position;
  writes.lineSize = position - writes.bannerSize;
  writes.progress = bytes + position;
  while (position + kProgressWriteSize <= size && bytes[position] == kBackspace) {
    position += kProgressWriteSize;
    ++writes.progressCount;
  }
  writes.closing = bytes + position;
  writes.closingSize = size - position;
  if (writes.bannerSize > size || writes.lineSize == 0 || writes.progressCount == 0 ||
      writes.closingSize == 0) {
    errno = EINVAL;
    Fail("not a transcript of a successful conversion:", name);
  }
  return writes;
}

// Hands out whole units of a total in step with the records, by integer steps
// only: after record r of n, r * total / n units are due.
class Schedule {
 public:
  Schedule(std::size_t total, std::size_t recordCount)
      : total_(total), recordCount_(recordCount) {}
  std::size_t DueAfterRecord() {
    credit_ += total_;
    std::size_t due = 0;
    while (credit_ >= recordCount_) {
      credit_ -= recordCount_;
      ++due;
    }
    return due;
  }

 private:
  std::size_t total_;
  std::size_t recordCount_;
  std::size_t credit_ = 0;
};

}  // namespace

int main(int argumentCount, char** argumentValues) {
  if (argumentCount != 5) {
    std::fputs("usage: sld2dxf_floor SLIDE DXF_OUT REFERENCE_DXF CONSOLE_TRANSCRIPT\n", stderr);
    return 2;
  }
  const char* slideName = argumentValues[1];
  const char* dxfName = argumentValues[2];
  const Mapping reference = MapFile(argumentValues[3]);
  const Mapping transcript = MapFile(argumentValues[4]);
  const ConsoleWrites console = SplitTranscript(transcript, argumentValues[4]);

  WriteAll(kConsole, transcript.bytes, console.bannerSize, "the console");

  const int slide = open(slideName, O_RDONLY | O_CLOEXEC);
  if (slide < 0) Fail("cannot open", slideName);
  struct stat slideStatus {};
  if (fstat(slide, &slideStatus) != 0) Fail("cannot query", slideName);
  const int dxf = open(dxfName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFilePermissions);
  if (dxf < 0) Fail("cannot create", dxfName);

  // The converter's slides end with their end record, so it reads the whole
  // file and never meets its end: neither does the floor.
  const std::size_t slideSize = static_cast<std::size_t>(slideStatus.st_size);
  const std::size_t readCount = (slideSize + kSlideReadSize - 1) / kSlideReadSize;
  auto readBlock = [&] {
    ssize_t got;
    do {
      got = read(slide, slideBuffer, kSlideReadSize);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) Fail("cannot read", slideName);
  };
  // The header is read before the conversion line is shown.
  readBlock();
  std::size_t readsLeft = readCount - 1;

  WriteAll(kConsole, transcript.bytes + console.bannerSize, console.lineSize, "the console");

  const std::size_t blockCount = reference.size / kDxfBlockSize;
  const std::size_t lastBlockSize = reference.size % kDxfBlockSize;
  Schedule reads(readsLeft, console.progressCount);
  Schedule blocks(blockCount, console.progressCount);
  const char* nextBlock = reference.bytes;
  for (std::size_t record = 0; record < console.progressCount; ++record) {
    for (std::size_t due = reads.DueAfterRecord(); due > 0 && readsLeft > 0;
         --due, --readsLeft) {
      readBlock();
    }
    for (std::size_t due = blocks.DueAfterRecord(); due > 0; --due) {
      WriteAll(dxf, nextBlock, kDxfBlockSize, dxfName);
      nextBlock += kDxfBlockSize;
    }
    WriteAll(kConsole, console.progress + record * kProgressWriteSize, kProgressWriteSize,
             "the console");
  }
  for (; readsLeft > 0; --readsLeft) readBlock();
  if (lastBlockSize > 0) WriteAll(dxf, nextBlock, lastBlockSize, dxfName);
  if (close(dxf) != 0) Fail("cannot close", dxfName);
  WriteAll(kConsole, console.closing, console.closingSize, "the console");
  return 0;
}
