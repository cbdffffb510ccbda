// SPDX-License-Identifier: MIT
// sld2png's run: the picture programs' run with the PNG writer and sld2png's texts.
#include "programs/sld2png/png_program.h"

#include <string_view>

#include "programs/common/picture_run.h"
#include "programs/sld2png/png_picture.h"

namespace {

constexpr std::string_view kBanner =
    "\r\nAutoCAD Slide --> PNG   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kUsage =
    "Pouziti: sld2png JMENO ... [/D ADRESAR] [/H] [/W] [/M] [/T] [/S N] [/O SOUBOR] [/Q]\r\n";
// What /? shows below the usage line, before the lines of /C and /? that every
// picture program shows.
constexpr std::string_view kUsageDetails =
    "  JMENO       slide (.SLD), knihovna slidu (.SLB), KNIHOVNA.SLB(SLIDE) nebo adresar s "
    "nimi\r\n"
    "  /D ADRESAR  adresar pro obrazky a galerii; bez nej obrazky vedle slidu\r\n"
    "  /H          i galerie index.html: vsechny obrazky na jedne strance\r\n"
    "  /W          bily papir: bile pozadi, barva 7 cerne\r\n"
    "  /M          jednobarevne: bile pozadi, vse krome barvy 0 cerne\r\n"
    "  /T          pruhledne pozadi; barva 0 kresli pruhledne\r\n"
    "  /S N        obrazek vepsany do N x N bodu (1 az 8192), napr. ikona 16, 32, 48\r\n"
    "  /O SOUBOR   jediny slide (i KNIHOVNA.SLB(SLIDE), z knihovny jinak prvni) do SOUBORU\r\n"
    "  /Q          potichu: bez uvodu, jen radky o slidech\r\n";
constexpr std::string_view kPictureExtension = ".png";
constexpr PictureSwitches kSwitches{true, true, true};

PngPicture pngPicture;
PictureDrawingOf<PngPicture> pngDrawing(pngPicture);

}  // namespace

void RunPngPictures() {
  RunPictures(
      {"sld2png", kBanner, kUsage, kUsageDetails, kPictureExtension, pngDrawing, kSwitches});
}
