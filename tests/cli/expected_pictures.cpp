// SPDX-License-Identifier: MIT
// What sld2svg must show and write, written from the slides.
#include "tests/cli/expected_pictures.h"

#include <gtest/gtest.h>

#include "tests/support/picture_reader.h"

namespace {

// Builds the expected console text and pictures, and compares documents with them.
// PictureOfVectors turns slide vectors into a flat list of drawn items with their colours already
// settled for the paper; ExpectPicture parses a document and walks its elements beside that list.
// ExpectGallery instead searches the HTML text directly, moving one position forward through
// groups and tiles, so their order is checked too.
constexpr std::uint32_t kBlackRgb = 0x000000;
constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;

// Gives the text between the first start marker at or after from and the next end marker. In
// "<h2>A</h2>x" it gives "A" and sets after to 10, just past the end marker. If either marker is
// not found the result is empty and after keeps its old value.
std::string Between(const std::string& text, std::size_t from, const std::string& start,
                    const std::string& end, std::size_t* after = nullptr) {
  const std::size_t begin = text.find(start, from);
  if (begin == std::string::npos) return {};
  const std::size_t valueStart = begin + start.size();
  const std::size_t valueEnd = text.find(end, valueStart);
  if (valueEnd == std::string::npos) return {};
  if (after != nullptr) *after = valueEnd + end.size();
  return text.substr(valueStart, valueEnd - valueStart);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since that would match everywhere.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A line looks the same drawn from either end, so both directions are accepted. The item must have
// two points.
bool SameLine(const PictureSegment& segment, const DrawnItem& item) {
  const PicturePoint a{item.points[0].first, item.points[0].second};
  const PicturePoint b{item.points[1].first, item.points[1].second};
  return (segment.from == a && segment.to == b) || (segment.from == b && segment.to == a);
}

// The colour as drawn on the paper, for the colours the tests use (0-9).
std::uint32_t DrawnRgb(std::uint16_t color, Paper paper) {
  // Indexed by colour number. The zeros at 0 and 7 are never read, because those colours depend on
  // the paper and are settled before the lookup.
  const std::uint32_t named[] = {0,        0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                 0x0000FF, 0xFF00FF, 0,        0x808080, 0xC0C0C0};
  // Comes before the monochrome rule, so colour 0 takes the colour of the paper and stays white on
  // a monochrome plot.
  if (color == 0) return paper == Paper::kBlack ? kBlackRgb : kWhiteRgb;
  // Every other colour black, as a monochrome plot draws it.
  if (paper == Paper::kMonochrome) return kBlackRgb;
  if (color == 7) return paper == Paper::kBlack ? kWhiteRgb : kBlackRgb;
  // Keeps the index within the ten entries of the table.
  if (color > 9) throw std::invalid_argument("a colour the tests do not use");
  return named[color];
}

}  // namespace

std::string DrawingLine(const std::string& shownSlide, const std::string& picturePath) {
  // Ends without a line break, because the outcome follows on the same line, as in Drawn.
  return "Kreslim Slide " + shownSlide + " do souboru " + picturePath + " ...";
}

std::string Drawn(const std::string& shownSlide, const std::string& picturePath) {
  return DrawingLine(shownSlide, picturePath) + " Hotovo.\r\n";
}

std::string PictureSummary(int drawnCount, int notDrawnCount) {
  return "Nakresleno slidu: " + std::to_string(drawnCount) +
         ", nenakresleno: " + std::to_string(notDrawnCount) + "\r\n";
}

// Sets only the paper and the items; the size stays as ExpectedPicture starts out.
ExpectedPicture PictureOfVectors(const std::vector<PixelVector>& vectors, Paper paper) {
  ExpectedPicture picture;
  picture.paper = paper;
  for (const PixelVector& vector : vectors) {
    picture.items.push_back({false,
                             DrawnRgb(vector.color, paper),
                             {{vector.x0, vector.y0}, {vector.x1, vector.y1}}});
  }
  return picture;
}

// One unfilled element may hold several lines, while the expected items are a flat list, so
// element and segment together mark the place reached. If two elements hold 2 and 1 lines, items 0
// and 1 match the first, and item 2 finds segment at 2, steps to the next element and starts again
// at 0.
void ExpectPicture(const std::string& document, const ExpectedPicture& expected) {
  Picture read;
  try {
    read = ReadPicture(document, expected.highY);
  } catch (const PictureUnreadable& failure) {
    ADD_FAILURE() << "unreadable picture: " << failure.what() << "\n" << document;
    // ADD_FAILURE does not leave the function, and without a parsed picture there is nothing to
    // compare.
    return;
  }
  EXPECT_EQ(read.width, expected.width);
  EXPECT_EQ(read.height, expected.height);
  EXPECT_EQ(read.background, expected.paper == Paper::kBlack ? kBlackRgb : kWhiteRgb);
  std::size_t element = 0;
  std::size_t segment = 0;
  for (std::size_t index = 0; index < expected.items.size(); ++index) {
    const DrawnItem& item = expected.items[index];
    SCOPED_TRACE("item " + std::to_string(index));
    if (element < read.elements.size() && !read.elements[element].filled &&
        segment == read.elements[element].segments.size()) {
      ++element;
      segment = 0;
    }
    // A polygon is matched against an element of its own, so an element of lines already begun is
    // left first.
    if (item.polygon && segment != 0) {
      ++element;
      segment = 0;
    }
    ASSERT_LT(element, read.elements.size()) << "drawn too little";
    const PictureElement& drawn = read.elements[element];
    EXPECT_EQ(drawn.rgb, item.rgb);
    ASSERT_EQ(drawn.filled, item.polygon);
    if (item.polygon) {
      // Unlike lines, polygons must have the same vertices in the same order from the same start.
      ASSERT_EQ(drawn.vertices.size(), item.points.size());
      for (std::size_t vertex = 0; vertex < item.points.size(); ++vertex) {
        EXPECT_EQ(drawn.vertices[vertex],
                  (PicturePoint{item.points[vertex].first, item.points[vertex].second}));
      }
      ++element;
      continue;
    }
    ASSERT_LT(segment, drawn.segments.size());
    EXPECT_TRUE(SameLine(drawn.segments[segment], item));
    ++segment;
  }
  // After a line the place is still inside its element, which must be counted as used; after a
  // polygon the step has already been made.
  if (segment != 0) ++element;
  EXPECT_EQ(element, read.elements.size()) << "drawn too much";
}

// The " | " stands for a line break in the page, which ExpectGallery replaces in the same way
// before comparing.
std::string TileCaption(const std::string& screen, const std::string& aspect, int level,
                        bool highByteFirst, int vectorCount, int fillCount) {
  return screen + ", pomer " + aspect + " | uroven " + std::to_string(level) +
         (highByteFirst ? ", vyssi bajt prvni" : ", nizsi bajt prvni") +
         " | vektoru: " + std::to_string(vectorCount) +
         ", vyplni: " + std::to_string(fillCount);
}

void ExpectGallery(const std::string& page, const std::vector<ExpectedGroup>& groups) {
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // Even visible text may not contain these letters, so the check needs no parsing of attributes.
  EXPECT_EQ(page.find("http"), std::string::npos) << "the page names a place elsewhere";
  EXPECT_EQ(page.find("url("), std::string::npos);
  std::size_t position = 0;
  std::size_t tileCount = 0;
  for (const ExpectedGroup& group : groups) {
    std::size_t after = 0;
    EXPECT_EQ(Between(page, position, "<h2>", "</h2>", &after), group.heading);
    position = after;
    for (const ExpectedTile& tile : group.tiles) {
      SCOPED_TRACE(tile.name);
      const std::string figure = Between(page, position, "<figure>", "</figure>", &after);
      ASSERT_FALSE(figure.empty()) << "a tile too few";
      position = after;
      EXPECT_EQ(Between(figure, 0, "<a href=\"", "\""), tile.link);
      EXPECT_EQ(Between(figure, 0, "<img src=\"", "\""), tile.link);
      EXPECT_NE(figure.find(" loading=\"lazy\""), std::string::npos);
      EXPECT_EQ(Between(figure, 0, "<b><a href=\"" + tile.link + "\">", "</a></b>"), tile.name);
      EXPECT_EQ(Replaced(Between(figure, 0, "</a></b><br>\n", "</figcaption>"), "<br>\n",
                         " | "),
                tile.caption);
      ++tileCount;
    }
    const std::size_t nextGroup = page.find("<h2>", position);
    const std::size_t nextTile = page.find("<figure>", position);
    // After the last group nextGroup is npos, the largest value, so only the absence of any
    // further tile passes.
    EXPECT_TRUE(nextTile == std::string::npos || nextTile > nextGroup) << "a tile too many";
  }
  EXPECT_EQ(page.find("<h2>", position), std::string::npos) << "a group too many";
  // The total runs over all groups, not the last one alone.
  EXPECT_NE(page.find("<p>Obrazku: " + std::to_string(tileCount) + "</p>"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}
