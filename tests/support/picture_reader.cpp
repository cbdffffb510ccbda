// SPDX-License-Identifier: MIT
// Reads back the pictures that sld2svg writes, from SVG's path grammar.
#include "tests/support/picture_reader.h"

#include <cctype>
#include <cstddef>

namespace {

// Parses an SVG document by plain text search and turns its paths into segments and polygons in
// slide coordinates. ReadPicture checks the root, the background and the end of the document, and
// hands each path element to ReadPath. That takes the attributes, has PathPoints turn the path
// data into absolute points, and flips their rows with OnSlide. Anything outside the narrow form
// expected here throws PictureUnreadable, so unexpected output is refused and not skipped.
std::string Attribute(const std::string& element, const std::string& name) {
  // The leading space keeps a short name from matching the end of a longer one: "d" does not find
  // id="...".
  const std::string key = " " + name + "=\"";
  const std::size_t start = element.find(key);
  // A missing attribute reads the same as an empty one, and callers test for empty.
  if (start == std::string::npos) return {};
  const std::size_t valueStart = start + key.size();
  const std::size_t end = element.find('"', valueStart);
  if (end == std::string::npos) throw PictureUnreadable("an attribute without its end");
  return element.substr(valueStart, end - valueStart);
}

std::uint32_t Rgb(const std::string& color) {
  // Checking the length first also makes sure that color[0] exists.
  if (color.size() != 4 && color.size() != 7) throw PictureUnreadable("colour " + color);
  if (color[0] != '#') throw PictureUnreadable("colour " + color);
  std::uint32_t rgb = 0;
  for (std::size_t index = 1; index < color.size(); ++index) {
    const char digit = color[index];
    std::uint32_t value = 0;
    if (digit >= '0' && digit <= '9') {
      value = static_cast<std::uint32_t>(digit - '0');
    } else if (digit >= 'a' && digit <= 'f') {
      value = static_cast<std::uint32_t>(digit - 'a' + 10);
    } else {
      throw PictureUnreadable("colour " + color);
    }
    rgb = rgb << 4 | value;
    // The short form doubles each digit: #f80 grows through ff and ff88 to ff8800. Upper-case
    // digits are refused above.
    if (color.size() == 4) rgb = rgb << 4 | value;
  }
  return rgb;
}

// The path data grammar for what integer coordinates need: commands
// M m L l H h V v Z z; a command's numbers may repeat, a move's as lines.
class PathData {
 public:
  // Keeps a reference, so the string must outlive this object.
  explicit PathData(const std::string& data) : data_(data) {}

  bool AtEnd() {
    SkipSeparators();
    return position_ == data_.size();
  }

  bool NextIsNumber() {
    SkipSeparators();
    if (position_ == data_.size()) return false;
    const char next = data_[position_];
    return next == '-' || next == '+' || std::isdigit(static_cast<unsigned char>(next)) != 0;
  }

  // Needs data left to read; PathPoints makes sure of that by calling AtEnd first.
  char Command() {
    SkipSeparators();
    return data_[position_++];
  }

  std::int64_t Number() {
    SkipSeparators();
    const std::size_t start = position_;
    // A sign is accepted only at the start, so it also ends the number before it: "10-5" reads as
    // 10 and then -5.
    if (position_ < data_.size() && (data_[position_] == '-' || data_[position_] == '+')) {
      ++position_;
    }
    while (position_ < data_.size() &&
           std::isdigit(static_cast<unsigned char>(data_[position_])) != 0) {
      ++position_;
    }
    const std::string text = data_.substr(start, position_ - start);
    if (text.empty() || text == "-" || text == "+") {
      throw PictureUnreadable("no number at " + std::to_string(start) + " of " + data_);
    }
    return std::stoll(text);
  }

 private:
  void SkipSeparators() {
    while (position_ < data_.size() && (data_[position_] == ' ' || data_[position_] == ',')) {
      ++position_;
    }
  }

  const std::string& data_;
  std::size_t position_ = 0;
};

// Every point the data reaches, with the moves that start subpaths marked.
struct PathPoint {
  PicturePoint point;
  bool moved = false;
  // Set on the last point before a close; the closing line adds no point of its own.
  bool closes = false;
};

// Follows the data with a current point and makes every coordinate absolute. "M1 2l3 4 5 0z" gives
// (1,2) as a move, then (4,6), then (9,6) marked as closing.
std::vector<PathPoint> PathPoints(const std::string& data) {
  std::vector<PathPoint> points;
  PathData path(data);
  PicturePoint current;
  PicturePoint subpathStart;
  char command = 0;
  while (!path.AtEnd()) {
    // A number where a command could stand repeats the command before it. After a close, or at the
    // very start, there is none to repeat.
    if (!path.NextIsNumber()) {
      command = path.Command();
    } else if (command == 0 || command == 'z' || command == 'Z') {
      throw PictureUnreadable("numbers without a command in " + data);
    }
    // With no point yet there is nothing to be relative to, so a leading m counts as absolute.
    const bool relative =
        std::islower(static_cast<unsigned char>(command)) != 0 && !points.empty();
    PicturePoint next = current;
    switch (command) {
      case 'M':
      case 'm':
      case 'L':
      case 'l': {
        const std::int64_t x = path.Number();
        const std::int64_t y = path.Number();
        next = relative ? PicturePoint{current.x + x, current.y + y} : PicturePoint{x, y};
        break;
      }
      case 'H':
      case 'h': {
        const std::int64_t x = path.Number();
        next.x = relative ? current.x + x : x;
        break;
      }
      case 'V':
      case 'v': {
        const std::int64_t y = path.Number();
        next.y = relative ? current.y + y : y;
        break;
      }
      case 'Z':
      case 'z':
        if (points.empty()) throw PictureUnreadable("a close without a path: " + data);
        points.back().closes = true;
        // A close takes the current point back to the subpath's start, and a relative command
        // after it counts from there.
        current = subpathStart;
        continue;
      default: throw PictureUnreadable(std::string("command ") + command + " in " + data);
    }
    // This guarantees that the first point is a move, which ReadPath relies on when it looks one
    // point back.
    if (points.empty() && command != 'M' && command != 'm') {
      throw PictureUnreadable("a path that does not start with a move: " + data);
    }
    const bool moved = command == 'M' || command == 'm';
    if (moved) subpathStart = next;
    points.push_back({next, moved, false});
    current = next;
    // Numbers after a move go on as lines.
    if (command == 'M') command = 'L';
    if (command == 'm') command = 'l';
  }
  return points;
}

// Rows count downwards and the slide's y upwards: with highY 199, row 0 becomes y 199 and row 199
// becomes y 0.
PicturePoint OnSlide(PicturePoint point, std::int64_t highY) {
  return {point.x, highY - point.y};
}

PictureElement ReadPath(const std::string& element, std::int64_t highY) {
  PictureElement read;
  const std::string fill = Attribute(element, "fill");
  const std::string stroke = Attribute(element, "stroke");
  const std::string data = Attribute(element, "d");
  if (stroke.empty() || data.empty()) throw PictureUnreadable("a path without stroke or data");
  read.rgb = Rgb(stroke);
  // The mere presence of a fill makes the path a polygon. A fill of "none" counts as present too,
  // and Rgb then refuses it.
  read.filled = !fill.empty();
  if (read.filled && Rgb(fill) != read.rgb) throw PictureUnreadable("fill and stroke differ");
  const std::vector<PathPoint> points = PathPoints(data);
  if (read.filled) {
    for (std::size_t index = 0; index < points.size(); ++index) {
      // The first point, and no other, must be a move, so a polygon is a single subpath.
      if (points[index].moved != (index == 0))
        throw PictureUnreadable("a polygon of two parts");
      read.vertices.push_back(OnSlide(points[index].point, highY));
    }
    if (points.empty() || !points.back().closes) throw PictureUnreadable("an open polygon");
    return read;
  }
  for (std::size_t index = 0; index < points.size(); ++index) {
    if (points[index].closes) throw PictureUnreadable("a closed path of lines");
    if (points[index].moved) {
      // Each move must be followed by a drawn point.
      if (index + 1 == points.size() || points[index + 1].moved) {
        throw PictureUnreadable("a move that draws nothing: " + data);
      }
      continue;
    }
    // The point before is the start of this line, whether it was a move or the end of the last
    // line. "M0 0H5V3" gives (0,0) to (5,0) and (5,0) to (5,3), before the rows are flipped.
    read.segments.push_back(
        {OnSlide(points[index - 1].point, highY), OnSlide(points[index].point, highY)});
  }
  return read;
}

}  // namespace

Picture ReadPicture(const std::string& document, std::int64_t highY) {
  Picture picture;
  const std::size_t rootEnd = document.find('>');
  // rfind from position 0 can match only at the very start of the document.
  if (document.rfind("<svg ", 0) != 0 || rootEnd == std::string::npos) {
    throw PictureUnreadable("no svg element at the start");
  }
  const std::string root = document.substr(0, rootEnd);
  if (Attribute(root, "xmlns") != "http://www.w3.org/2000/svg") {
    throw PictureUnreadable("no SVG namespace");
  }
  picture.width = Attribute(root, "width");
  picture.height = Attribute(root, "height");
  picture.viewBox = Attribute(root, "viewBox");
  const std::size_t rect = document.find("<rect ");
  if (rect == std::string::npos) throw PictureUnreadable("no background");
  picture.background =
      Rgb(Attribute(document.substr(rect, document.find('>', rect) - rect), "fill"));
  // Paths are looked for from the background onwards.
  std::size_t position = rect;
  while ((position = document.find("<path ", position)) != std::string::npos) {
    const std::size_t end = document.find("/>", position);
    if (end == std::string::npos) throw PictureUnreadable("a path without its end");
    const std::string element = document.substr(position, end - position);
    picture.pathDataSize += Attribute(element, "d").size();
    picture.elements.push_back(ReadPath(element, highY));
    // Going on from the element's end keeps the next search from finding the same path again.
    position = end;
  }
  const std::string documentEnd = "</svg>\n";
  // The size test comes first because the subtraction below would wrap around on a shorter
  // document.
  if (document.size() < documentEnd.size() ||
      document.compare(document.size() - documentEnd.size(), documentEnd.size(), documentEnd) !=
          0) {
    throw PictureUnreadable("no end of the document");
  }
  return picture;
}
