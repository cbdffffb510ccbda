// SPDX-License-Identifier: MIT
// What sld2svg must show and write: its console lines, and its pictures as
// what they draw, written from the slides, not by the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/slide_builder.h"

constexpr std::string_view kPictureBanner =
    "\r\nAutoCAD Slide --> SVG   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kPictureUsage =
    "Pouziti: sld2svg JMENO ... [/D ADRESAR] [/H] [/W] [/M] [/Q]\r\n";
// What /? shows below it.
constexpr std::string_view kPictureUsageDetails =
    "  JMENO       slide (.SLD), knihovna slidu (.SLB) nebo adresar s nimi\r\n"
    "  /D ADRESAR  adresar pro obrazky a galerii; bez nej obrazky vedle slidu\r\n"
    "  /H          i galerie index.html: vsechny obrazky na jedne strance\r\n"
    "  /W          bily papir: bile pozadi, barva 7 cerne\r\n"
    "  /M          jednobarevne: bile pozadi, vse krome barvy 0 cerne\r\n"
    "  /Q          potichu: bez uvodu, jen radky o slidech\r\n"
    "  /C STRANKA  kodova stranka jmen slidu v knihovne (1250, 852, 65001 ...);\r\n"
    "              bez ni kodova stranka systemu\r\n"
    "  /?          tato napoveda (take -h, --help)\r\n"
    "  --version   verze programu\r\n";

// "Kreslim Slide SLIDE do souboru PICTURE ...", then " Hotovo." for a
// picture that was drawn.
std::string DrawingLine(const std::string& shownSlide, const std::string& picturePath);
std::string Drawn(const std::string& shownSlide, const std::string& picturePath);
std::string PictureSummary(int drawnCount, int notDrawnCount);

// One thing a picture draws: a line or a filled polygon, in the colour as
// the screen shows it (0xRRGGBB).
struct DrawnItem {
  bool polygon = false;
  std::uint32_t rgb = 0;
  // A line's two ends, or a polygon's vertices; slide pixels, y upwards.
  std::vector<std::pair<int, int>> points;
};

// The papers a picture is drawn on: the screen, white paper, monochrome.
enum class Paper { kBlack, kWhite, kMonochrome };

struct ExpectedPicture {
  std::int16_t highY = 479;
  std::string width = "640";
  std::string height = "480";
  Paper paper = Paper::kBlack;
  std::vector<DrawnItem> items;
};

// The picture of the slide's vectors (no fills) on a 640 x 480 screen.
ExpectedPicture PictureOfVectors(const std::vector<PixelVector>& vectors,
                                 Paper paper = Paper::kBlack);

// Reads the document and expects it to draw exactly the items, in order, each
// line either way round, on the paper's background.
void ExpectPicture(const std::string& document, const ExpectedPicture& expected);

// One tile of the gallery as the page must show it.
struct ExpectedTile {
  std::string link;
  std::string name;
  // The caption below the name, its lines joined by " | ".
  std::string caption;
};

struct ExpectedGroup {
  std::string heading;
  std::vector<ExpectedTile> tiles;
};

// The caption of a tile: screen, aspect, level, byte order, counts.
std::string TileCaption(const std::string& screen, const std::string& aspect, int level,
                        bool highByteFirst, int vectorCount, int fillCount);

// Expects the page to hold exactly these groups and tiles, in order, and
// nothing that loads from elsewhere or runs.
void ExpectGallery(const std::string& page, const std::vector<ExpectedGroup>& groups);
