// SPDX-License-Identifier: MIT
// The picture writer: the document, the paths and their compact data.
#include "svg/svg_writer.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/files.h"

namespace {

// The screen's pixel i has its centre at i: the picture runs from half a
// pixel before the first to half a pixel after the last, so a line one pixel
// wide along a row covers that row exactly. The picture stretches to its
// natural size, and strokes keep their width at any scale.
constexpr std::string_view kDocumentStart =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
constexpr std::string_view kHeightWords = "\" height=\"";
constexpr std::string_view kViewBoxWords = "\" viewBox=\"";
// Square caps light a line's end pixels, as a raster line does, and a line
// whose ends coincide still shows as its one pixel; round joins never reach
// past a corner.
constexpr std::string_view kDocumentAttributes =
    "\" preserveAspectRatio=\"none\" fill=\"none\" stroke-linecap=\"square\" "
    "stroke-linejoin=\"round\">\n"
    "<style>path{vector-effect:non-scaling-stroke}</style>\n";
constexpr std::string_view kBackgroundStart = "<rect x=\"";
constexpr std::string_view kHalfPixel = ".5";
constexpr std::string_view kBackgroundY = "\" y=\"";
constexpr std::string_view kBackgroundWidth = "\" width=\"";
constexpr std::string_view kBackgroundHeight = "\" height=\"";
constexpr std::string_view kBackgroundFill = "\" fill=\"";
constexpr std::string_view kElementEnd = "\"/>\n";
constexpr std::string_view kLinesStart = "<path stroke=\"";
constexpr std::string_view kPolygonStart = "<path fill=\"";
constexpr std::string_view kPolygonStroke = "\" stroke=\"";
constexpr std::string_view kPathData = "\" d=\"";
constexpr std::string_view kPolygonEnd = "z\"/>\n";
constexpr std::string_view kDocumentEnd = "</svg>\n";

// Beyond this a height means nothing to any viewer.
constexpr double kHighestHeight = 1e9;

// Characters of the number as a path writes it.
int NumberSize(std::int64_t value) {
  int size = value < 0 ? 2 : 1;
  std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  while (magnitude >= 10) {
    magnitude /= 10;
    ++size;
  }
  return size;
}

// What bare numbers continue after a command: a move goes on as a line.
char ContinuedCommand(char command) {
  if (command == 'M') return 'L';
  if (command == 'm') return 'l';
  return command;
}

}  // namespace

SvgSize SvgPictureSize(const SvgScreen& screen) {
  SvgSize size;
  size.width = std::abs(static_cast<std::int64_t>(screen.highX)) + 1;
  double height = static_cast<double>(size.width) / screen.aspect;
  if (!(screen.aspect > 0.0) || !std::isfinite(height)) {
    height = static_cast<double>(std::abs(static_cast<std::int64_t>(screen.highY)) + 1);
  }
  if (height > kHighestHeight) height = kHighestHeight;
  size.height = std::llround(height);
  if (size.height < 1) size.height = 1;
  return size;
}

SvgWriter::SvgWriter(std::uint8_t* buffer, std::size_t bufferSize)
    : buffer_(buffer), bufferSize_(bufferSize) {}

void SvgWriter::Append(const char* text, std::size_t size) {
  std::memcpy(buffer_ + used_, text, size);
  used_ += size;
}

void SvgWriter::AppendNumber(std::int64_t value) {
  char digits[24];
  std::size_t count = 0;
  std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) buffer_[used_++] = '-';
  while (count > 0) buffer_[used_++] = static_cast<std::uint8_t>(digits[--count]);
}

void SvgWriter::AppendRgb(std::uint32_t rgb) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  // #rgb where every channel is a repeated digit, #rrggbb otherwise.
  const bool shortForm = ((rgb >> 4) & 0x0F0F0F) == (rgb & 0x0F0F0F);
  buffer_[used_++] = '#';
  for (int shift = 20; shift >= 0; shift -= 4) {
    if (shortForm && shift % 8 == 0) continue;
    buffer_[used_++] = static_cast<std::uint8_t>(kHexDigits[(rgb >> shift) & 0xF]);
  }
}

void SvgWriter::AppendCommand(char command, std::int64_t first) {
  if (command != command_) {
    buffer_[used_++] = static_cast<std::uint8_t>(command);
  } else if (first >= 0) {
    buffer_[used_++] = ' ';
  }
  AppendNumber(first);
  command_ = ContinuedCommand(command);
}

void SvgWriter::AppendCommand(char command, std::int64_t first, std::int64_t second) {
  AppendCommand(command, first);
  if (second >= 0) buffer_[used_++] = ' ';
  AppendNumber(second);
}

namespace {

// Characters that a command with these numbers takes after what stands
// before it, with the command in force given.
int CommandSize(char command, char inForce, std::int64_t first) {
  return (command == inForce && first < 0 ? 0 : 1) + NumberSize(first);
}

int CommandSize(char command, char inForce, std::int64_t first, std::int64_t second) {
  return CommandSize(command, inForce, first) + (second < 0 ? 0 : 1) + NumberSize(second);
}

}  // namespace

// A path's first move is absolute; later ones take the shorter form.
void SvgWriter::MoveTo(std::int64_t x, std::int64_t y) {
  const std::int64_t dx = x - currentX_;
  const std::int64_t dy = y - currentY_;
  if (command_ != 0 && CommandSize('m', command_, dx, dy) < CommandSize('M', command_, x, y)) {
    AppendCommand('m', dx, dy);
  } else {
    AppendCommand('M', x, y);
  }
  currentX_ = x;
  currentY_ = y;
}

// The shortest of the forms that reach the point: relative or absolute, and
// along a row or a column with one number.
void SvgWriter::LineTo(std::int64_t x, std::int64_t y) {
  const std::int64_t dx = x - currentX_;
  const std::int64_t dy = y - currentY_;
  char best = 'l';
  int bestSize = CommandSize('l', command_, dx, dy);
  const auto consider = [&](char command, int size) {
    if (size < bestSize) {
      best = command;
      bestSize = size;
    }
  };
  consider('L', CommandSize('L', command_, x, y));
  if (dy == 0) {
    consider('h', CommandSize('h', command_, dx));
    consider('H', CommandSize('H', command_, x));
  }
  if (dx == 0) {
    consider('v', CommandSize('v', command_, dy));
    consider('V', CommandSize('V', command_, y));
  }
  switch (best) {
    case 'L': AppendCommand('L', x, y); break;
    case 'h': AppendCommand('h', dx); break;
    case 'H': AppendCommand('H', x); break;
    case 'v': AppendCommand('v', dy); break;
    case 'V': AppendCommand('V', y); break;
    default: AppendCommand('l', dx, dy); break;
  }
  currentX_ = x;
  currentY_ = y;
}

void SvgWriter::EndPath() {
  if (!pathOpen_) return;
  Append(kElementEnd.data(), kElementEnd.size());
  pathOpen_ = false;
}

void SvgWriter::MakeRoom() {
  if (bufferSize_ - used_ < kLongestSvgPiece) Flush();
}

void SvgWriter::Flush() {
  if (used_ == 0) return;
  if (result_ == kFileOk) {
    result_ = sink_->Write(buffer_, used_);
    writtenSize_ += static_cast<std::int64_t>(used_);
  }
  // After a failure the bytes go nowhere, so that the buffer never overflows.
  used_ = 0;
}

void SvgWriter::AppendHalfBefore(std::int64_t lowest) {
  buffer_[used_++] = '-';
  if (lowest < 0) AppendNumber(-lowest);
  Append(kHalfPixel.data(), kHalfPixel.size());
}

int SvgWriter::Begin(ByteSink& sink, const SvgScreen& screen, std::uint32_t backgroundRgb) {
  sink_ = &sink;
  result_ = kFileOk;
  used_ = 0;
  writtenSize_ = 0;
  highY_ = screen.highY;
  pathOpen_ = false;
  command_ = 0;

  const SvgSize size = SvgPictureSize(screen);
  const std::int64_t highX = screen.highX;
  const std::int64_t highY = screen.highY;
  const std::int64_t screenWidth = std::abs(highX) + 1;
  const std::int64_t screenHeight = std::abs(highY) + 1;
  const std::int64_t lowestX = highX < 0 ? highX : 0;
  const std::int64_t lowestY = highY < 0 ? highY : 0;

  MakeRoom();
  Append(kDocumentStart.data(), kDocumentStart.size());
  AppendNumber(size.width);
  Append(kHeightWords.data(), kHeightWords.size());
  AppendNumber(size.height);
  Append(kViewBoxWords.data(), kViewBoxWords.size());
  AppendHalfBefore(lowestX);
  buffer_[used_++] = ' ';
  AppendHalfBefore(lowestY);
  buffer_[used_++] = ' ';
  AppendNumber(screenWidth);
  buffer_[used_++] = ' ';
  AppendNumber(screenHeight);
  MakeRoom();
  Append(kDocumentAttributes.data(), kDocumentAttributes.size());
  MakeRoom();
  Append(kBackgroundStart.data(), kBackgroundStart.size());
  AppendHalfBefore(lowestX);
  Append(kBackgroundY.data(), kBackgroundY.size());
  AppendHalfBefore(lowestY);
  Append(kBackgroundWidth.data(), kBackgroundWidth.size());
  AppendNumber(screenWidth);
  Append(kBackgroundHeight.data(), kBackgroundHeight.size());
  AppendNumber(screenHeight);
  Append(kBackgroundFill.data(), kBackgroundFill.size());
  AppendRgb(backgroundRgb);
  Append(kElementEnd.data(), kElementEnd.size());
  return result_;
}

int SvgWriter::Line(SvgPoint from, SvgPoint to, std::uint32_t rgb) {
  MakeRoom();
  const std::int64_t fromX = from.x;
  const std::int64_t fromY = std::int64_t{highY_} - from.y;
  const std::int64_t toX = to.x;
  const std::int64_t toY = std::int64_t{highY_} - to.y;
  if (!pathOpen_ || rgb != pathRgb_) {
    EndPath();
    Append(kLinesStart.data(), kLinesStart.size());
    AppendRgb(rgb);
    Append(kPathData.data(), kPathData.size());
    pathOpen_ = true;
    pathRgb_ = rgb;
    command_ = 0;
    MoveTo(fromX, fromY);
    LineTo(toX, toY);
  } else if (fromX == currentX_ && fromY == currentY_) {
    LineTo(toX, toY);
  } else if (toX == currentX_ && toY == currentY_) {
    // Drawn from its other end, it goes on from where the path stands.
    LineTo(fromX, fromY);
  } else {
    MoveTo(fromX, fromY);
    LineTo(toX, toY);
  }
  return result_;
}

int SvgWriter::Polygon(const SvgPoint* vertices, std::size_t vertexCount, std::uint32_t rgb) {
  if (vertexCount == 0) return result_;
  MakeRoom();
  EndPath();
  Append(kPolygonStart.data(), kPolygonStart.size());
  AppendRgb(rgb);
  Append(kPolygonStroke.data(), kPolygonStroke.size());
  AppendRgb(rgb);
  Append(kPathData.data(), kPathData.size());
  command_ = 0;
  MoveTo(vertices[0].x, std::int64_t{highY_} - vertices[0].y);
  for (std::size_t index = 1; index < vertexCount; ++index) {
    MakeRoom();
    LineTo(vertices[index].x, std::int64_t{highY_} - vertices[index].y);
  }
  Append(kPolygonEnd.data(), kPolygonEnd.size());
  return result_;
}

int SvgWriter::End() {
  MakeRoom();
  EndPath();
  Append(kDocumentEnd.data(), kDocumentEnd.size());
  Flush();
  sink_ = nullptr;
  return result_;
}
