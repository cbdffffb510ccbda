// SPDX-License-Identifier: MIT
// The gallery: one HTML page with every picture of the run as a tile.
#include "programs/common/gallery_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/utf8.h"

namespace {

// Builds the gallery's HTML in memory and writes it to a byte sink piece by piece. Begin puts the
// head into a buffer, StartGroup only notes a heading, Tile adds markup under that heading, and
// End closes the sections and adds the tile count. The first group goes straight into the buffer,
// while later groups wait in strings of their own until End, so that tiles of one heading stand
// together even when they arrive interleaved. Paths become percent-encoded links, and names are
// made printable before their HTML characters are escaped. The first write failure is kept, and
// the following calls return it.
constexpr std::string_view kPageStart =
    "<!DOCTYPE html>\n"
    "<html lang=\"cs\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width\">\n"
    "<title>Slidy</title>\n"
    "<style>\n"
    "body{margin:16px;font:14px/1.4 sans-serif}\n"
    "h1{font-size:20px;margin:0 0 8px}\n"
    "h2{font-size:16px;margin:24px 0 8px;word-break:break-all}\n"
    ".tiles{display:grid;grid-template-columns:repeat(auto-fill,194px);gap:10px}\n"
    "figure{margin:0;padding:6px}\n"
    "figure>a{display:flex;align-items:center;justify-content:center;width:180px;height:135px}"
    "\n"
    "img{display:block;max-width:100%;max-height:135px;object-fit:contain}\n"
    "figcaption{margin-top:4px;font-size:11px;line-height:1.3;word-break:break-all}\n"
    "figcaption b{font-size:13px}\n"
    "figcaption a{text-decoration:none}\n";
// The page around the tiles in the paper's colours: dark for the screen,
// light for white paper, the tiles in the paper's own colour.
constexpr std::string_view kBlackPaperColors =
    "body{background:#202020;color:#e0e0e0}\n"
    "figure{background:#000;border:1px solid #404040}\n"
    "a{color:#9cf}\n";
constexpr std::string_view kWhitePaperColors =
    "body{background:#e8e8e8;color:#202020}\n"
    "figure{background:#fff;border:1px solid #c0c0c0}\n"
    "a{color:#036}\n";
// Closes the style element that kPageStart leaves open, so the paper's colours have to come
// between the two.
constexpr std::string_view kHeadEnd =
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>Slidy</h1>\n";
constexpr std::string_view kGroupStart = "<section>\n<h2>";
constexpr std::string_view kGroupTilesStart = "</h2>\n<div class=\"tiles\">\n";
constexpr std::string_view kGroupEnd = "</div>\n</section>\n";
// From here to kTileEnd the pieces are joined in the order in which AppendTile uses them. Several
// begin with the quote that ends the attribute value before them, so a value put between them must
// have its quotes escaped.
constexpr std::string_view kTileStart = "<figure><a href=\"";
constexpr std::string_view kImageStart = "\"><img src=\"";
constexpr std::string_view kImageWidth = "\" width=\"";
constexpr std::string_view kImageHeight = "\" height=\"";
constexpr std::string_view kImageRest = "\" loading=\"lazy\" alt=\"";
constexpr std::string_view kCaptionStart = "\"></a>\n<figcaption><b>";
constexpr std::string_view kLinkStart = "<a href=\"";
constexpr std::string_view kLinkEnd = "\">";
constexpr std::string_view kCaptionNameEnd = "</a></b><br>\n";
constexpr std::string_view kScreenSizeWords = " x ";
constexpr std::string_view kAspectWords = ", pomer ";
constexpr std::string_view kLevelWords = "<br>\nuroven ";
constexpr std::string_view kLowByteFirst = ", nizsi bajt prvni";
constexpr std::string_view kHighByteFirst = ", vyssi bajt prvni";
constexpr std::string_view kVectorWords = "<br>\nvektoru: ";
constexpr std::string_view kFillWords = ", vyplni: ";
constexpr std::string_view kTileEnd = "</figcaption></figure>\n";
constexpr std::string_view kCountWords = "<p>Obrazku: ";
constexpr std::string_view kPageEnd = "</p>\n</body>\n</html>\n";
constexpr std::string_view kFileLinkStart = "file://";

// The box that a tile's picture fits into, in CSS pixels: small enough for
// six columns and four rows on a screen. However long or tall the slide,
// its tile is at least kShortestTileSide across and high, the picture
// centred in it, so that it can be seen and clicked.
constexpr double kTileWidth = 180;
constexpr double kTileHeight = 135;
constexpr std::int64_t kShortestTileSide = 60;
constexpr std::size_t kAspectDecimals = 3;
// A threshold and no limit: the size is looked at after a whole tile or group is added, so a
// single write can be larger.
constexpr std::size_t kFlushSize = std::size_t{64} * 1024;

std::string Number(std::int64_t value) { return std::to_string(value); }

// Three decimals, rounded, without a locale.
std::string AspectText(double aspect) {
  // Room for the largest double in fixed notation: a sign, 309 digits, the point and three
  // decimals.
  char text[400];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, aspect, std::chars_format::fixed,
                    static_cast<int>(kAspectDecimals));
  if (written.ec != std::errc()) return "?";
  // to_chars ends its text with no null character, so the end it gives sets the length.
  return std::string(text, written.ptr);
}

// The picture scaled to fit the tile's box, never larger than it is; the
// tile no shorter than kShortestTileSide either way.
PictureSize ThumbnailSize(PictureSize size) {
  const double width = static_cast<double>(size.width);
  const double height = static_cast<double>(size.height);
  // The tighter side decides: 320 x 200 gives 0.5625 and 0.675, so the scale is 0.5625 and the
  // tile 180 x 113.
  double scale = std::fmin(kTileWidth / width, kTileHeight / height);
  if (scale > 1.0) scale = 1.0;
  PictureSize thumbnail;
  // The shortest side is put in after scaling and changes the proportions: 1000 x 10 scales to 180
  // x 2 and becomes 180 x 60. The style's object-fit keeps the picture itself undistorted in that
  // box.
  thumbnail.width = std::max<std::int64_t>(kShortestTileSide, std::llround(width * scale));
  thumbnail.height = std::max<std::int64_t>(kShortestTileSide, std::llround(height * scale));
  return thumbnail;
}

// Plain ranges instead of the C library's letter tests, so that no locale lets a byte beyond ASCII
// through unencoded.
bool IsLinkByte(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
         byte == '~' || byte == '/';
}

// Bytes as a URL's path takes them: each separator of the system as '/',
// every byte but letters, digits and - . _ ~ / as %XX.
void AppendLinkBytes(std::string_view path, std::string* link) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (char character : path) {
    // Unsigned, since a negative char shifted right would index before the digits. A space gives
    // %20, and a percent sign in a file name gives %25, so it is not read as an escape.
    const auto byte = static_cast<unsigned char>(IsPathSeparator(character) ? '/' : character);
    if (IsLinkByte(byte)) {
      *link += static_cast<char>(byte);
    } else {
      *link += '%';
      *link += kHexDigits[byte >> 4];
      *link += kHexDigits[byte & 0xF];
    }
  }
}

}  // namespace

// A drive's letter and colon stay as they are after "file:///"; a server's
// name follows "file:" and its two separators.
std::string PathAsLink(std::string_view given) {
  const std::string path = PathForLink(given);
  std::string_view rest = path;
  std::string link;
  const std::size_t drive = DrivePrefixSize(path);
  if (drive > 0) {
    link = kFileLinkStart;
    link += '/';
    link += rest.substr(0, drive);
    rest.remove_prefix(drive);
  } else if (rest.size() > 2 && IsPathSeparator(rest[0]) && IsPathSeparator(rest[1])) {
    link = kFileLinkStart;
    rest.remove_prefix(2);
  }
  // A path with neither a drive nor two leading separators gets no scheme; a relative one
  // therefore resolves against the page's own place.
  AppendLinkBytes(rest, &link);
  return link;
}

// Replaces control characters and bytes that are no UTF-8 with U+FFFD, tabs and line ends
// included. It leaves HTML characters alone, so its result still has to go through HtmlText.
std::string PageText(std::string_view name) {
  constexpr char32_t kReplacement = 0xFFFD;
  constexpr char32_t kFirstPrintable = 0x20;
  constexpr char32_t kDelete = 0x7F;
  constexpr char32_t kAfterC1Controls = 0xA0;
  std::string text;
  char32_t code = 0;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t size = Utf8CharacterSize(name, at, &code);
    const bool control = code < kFirstPrintable || (code >= kDelete && code < kAfterC1Controls);
    if (size == 0 || control) {
      AppendUtf8(kReplacement, &text);
      // A bad byte is passed alone, so that reading picks up again at the very next byte; a
      // control character is passed whole, and a C1 control of two bytes gives one replacement.
      at += size == 0 ? 1 : size;
    } else {
      text.append(name, at, size);
      at += size;
    }
  }
  return text;
}

// Both kinds of quote are escaped too, so the result fits attribute values as well as text. One
// pass over the input never escapes its own output: "a<b&c" gives "a&lt;b&amp;c". Bytes of longer
// UTF-8 characters are never equal to these ASCII ones.
std::string HtmlText(std::string_view text) {
  std::string html;
  for (char character : text) {
    switch (character) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      case '\'': html += "&#39;"; break;
      default: html += character; break;
    }
  }
  return html;
}

// Resets what an earlier page left, so one object can write several pages in turn. The sink is
// kept by address and must outlive the call to End.
int GalleryPage::Begin(ByteSink& sink, Paper paper) {
  sink_ = &sink;
  result_ = kFileOk;
  pending_.clear();
  heading_.clear();
  groups_.clear();
  groupByHeading_.clear();
  tileCount_ = 0;
  pending_ += kPageStart;
  pending_ += paper == Paper::kBlack ? kBlackPaperColors : kWhitePaperColors;
  pending_ += kHeadEnd;
  FlushWhenFull();
  return result_;
}

// Nothing is written yet, so a heading that gets no tile leaves no empty section. A heading used
// before leads back to its group.
void GalleryPage::StartGroup(std::string_view heading) { heading_ = heading; }

std::string& GalleryPage::GroupTiles() {
  // The index offered is the place a new group is about to take; emplace leaves an existing entry
  // as it was, so a repeated heading finds its first index.
  const auto [found, isNew] = groupByHeading_.emplace(heading_, groups_.size());
  if (isNew) {
    groups_.push_back({heading_, {}});
    if (found->second == 0) AppendGroupStart(heading_, pending_);
  }
  // The first group's own tiles string stays empty, as its markup goes to pending_. End relies on
  // this same split by index 0.
  return found->second == 0 ? pending_ : groups_[found->second].tiles;
}

void GalleryPage::AppendGroupStart(std::string_view heading, std::string& markup) {
  markup += kGroupStart;
  markup += HtmlText(PageText(heading));
  markup += kGroupTilesStart;
}

int GalleryPage::Tile(const GalleryTile& tile) {
  AppendTile(tile, GroupTiles());
  ++tileCount_;
  // Only pending_ is measured, so tiles of later groups stay in memory until End, whatever their
  // size.
  FlushWhenFull();
  return result_;
}

void GalleryPage::AppendTile(const GalleryTile& tile, std::string& markup) {
  const std::string link = HtmlText(PathAsLink(tile.picturePath));
  const std::string name = HtmlText(PageText(tile.slideName));
  const SlideHeader& header = tile.header;
  const PictureSize thumbnail = ThumbnailSize(tile.pictureSize);
  markup += kTileStart;
  markup += link;
  markup += kImageStart;
  markup += link;
  markup += kImageWidth;
  markup += Number(thumbnail.width);
  markup += kImageHeight;
  markup += Number(thumbnail.height);
  markup += kImageRest;
  markup += name;
  markup += kCaptionStart;
  markup += kLinkStart;
  markup += link;
  markup += kLinkEnd;
  markup += name;
  markup += kCaptionNameEnd;
  // The screen in pixels, as many as it has across and up.
  markup += Number(std::abs(std::int64_t{header.highX}) + 1);
  markup += kScreenSizeWords;
  // The header holds the highest coordinate, counted from 0, so 349 shows as 350. It is widened
  // before abs and the addition, so that neither overflows a narrower type.
  markup += Number(std::abs(std::int64_t{header.highY}) + 1);
  markup += kAspectWords;
  markup += AspectText(header.aspect);
  markup += kLevelWords;
  markup += Number(header.level);
  markup += header.highByteFirst ? kHighByteFirst : kLowByteFirst;
  markup += kVectorWords;
  markup += Number(static_cast<std::int64_t>(tile.vectorCount));
  markup += kFillWords;
  markup += Number(static_cast<std::int64_t>(tile.fillCount));
  markup += kTileEnd;
}

int GalleryPage::End() {
  for (std::size_t index = 0; index < groups_.size(); ++index) {
    // The first group's heading and tiles have already gone through pending_, and only its section
    // is still open; the others are written whole, in the order their headings first got a tile.
    if (index > 0) {
      AppendGroupStart(groups_[index].heading, pending_);
      pending_ += groups_[index].tiles;
      // The copy in the group is dropped at once, so that the tiles are not held twice while the
      // rest is written.
      groups_[index].tiles = std::string();
    }
    pending_ += kGroupEnd;
    FlushWhenFull();
  }
  groups_.clear();
  groupByHeading_.clear();
  pending_ += kCountWords;
  pending_ += Number(static_cast<std::int64_t>(tileCount_));
  pending_ += kPageEnd;
  Flush();
  // The page is finished with its sink here; Begin has to supply one before further tiles.
  sink_ = nullptr;
  return result_;
}

void GalleryPage::FlushWhenFull() {
  if (pending_.size() >= kFlushSize) Flush();
}

void GalleryPage::Flush() {
  if (result_ == kFileOk && !pending_.empty()) {
    result_ =
        sink_->Write(reinterpret_cast<const std::uint8_t*>(pending_.data()), pending_.size());
  }
  // Cleared after a failure as well: the sink is not called again, and the text of later tiles
  // does not pile up in the buffer.
  pending_.clear();
}
