// SPDX-License-Identifier: MIT
// The gallery: one HTML page with every picture of the run as a tile,
// grouped under the library or the folder each came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/byte_sink.h"
#include "programs/common/picture_writer.h"
#include "programs/common/screen_colors.h"
#include "slide/slide_output.h"

// What a tile says of its picture.
struct GalleryTile {
  std::string_view slideName;  // the name itself, which the page shows as PageText
  // The picture's path from the page's folder, as the system names it.
  std::string_view picturePath;
  // Its header, and the picture's natural size.
  SlideHeader header;
  PictureSize pictureSize;
  std::size_t vectorCount = 0;
  std::size_t fillCount = 0;
};

// The page needs no server, loads nothing from elsewhere and runs no script;
// the pictures load as they come into view, so a page of thousands of tiles
// opens at once. The groups stand in the order of their first tiles. The
// first group goes to the sink as its tiles come; the others are held until
// End, since the slides of a folder already shown may still come after a
// library. Every call returns kFileOk (0) or the result code of the sink's
// first failed write; nothing more is written after one.
class GalleryPage {
 public:
  // Starts the page into sink; the tiles show the paper the pictures are drawn on.
  int Begin(ByteSink& sink, Paper paper);

  // The heading of the tiles that follow: the library they come from, or the
  // folder of loose slides, its name as PageText shows it. It appears with
  // the group's first tile, so a file without pictures shows nothing; a
  // heading given before gathers the tiles into its group, so the loose
  // slides of a folder share one grid however the names come.
  void StartGroup(std::string_view heading);

  int Tile(const GalleryTile& tile);

  // Ends the page and hands the sink what is still held.
  int End();

 private:
  struct Group {
    std::string heading;
    std::string tiles;  // the markup held for End; the first group's goes out at once
  };

  // The markup that takes the next tile of the group of heading_, its
  // heading first when the group is new.
  std::string& GroupTiles();
  void AppendTile(const GalleryTile& tile, std::string& markup);
  static void AppendGroupStart(std::string_view heading, std::string& markup);
  void FlushWhenFull();
  void Flush();

  ByteSink* sink_ = nullptr;
  int result_ = 0;
  std::string pending_;
  std::string heading_;
  std::vector<Group> groups_;
  std::unordered_map<std::string, std::size_t> groupByHeading_;
  std::size_t tileCount_ = 0;
};

// The URL that leads to the picture at path (PathForLink's form of it): the
// system's separators turned to '/', every byte but letters, digits and
// - . _ ~ / as %XX; a path that starts with a drive (C:\...) or a server
// (\\server\share\...) made a file URL, where names have them, and any other
// a relative URL.
std::string PathAsLink(std::string_view path);

// The name as the page shows it: every UTF-8 character as it is, and each
// control character and byte that is no UTF-8 as U+FFFD, the replacement
// character, so that the page is UTF-8 text and no name an escape sequence.
std::string PageText(std::string_view name);

// The text with & < > " ' as HTML writes them inside an element or an attribute.
std::string HtmlText(std::string_view text);
