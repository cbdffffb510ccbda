// SPDX-License-Identifier: MIT
// The entry point of sld2svg: its texts and its drawing on the picture programs' run.
#include <string_view>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/common/picture_run.h"
#include "programs/sld2svg/svg_picture.h"

namespace {

constexpr std::string_view kBanner =
    "\r\nAutoCAD Slide --> SVG   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kUsage = "Pouziti: sld2svg JMENO ... [/D ADRESAR] [/H] [/W]\r\n";
// What /? shows below the usage line.
constexpr std::string_view kUsageDetails =
    "  JMENO       slide (.SLD), knihovna slidu (.SLB) nebo adresar s nimi\r\n"
    "  /D ADRESAR  adresar pro obrazky a galerii; bez nej obrazky vedle slidu\r\n"
    "  /H          i galerie index.html: vsechny obrazky na jedne strance\r\n"
    "  /W          bily papir: bile pozadi, barva 7 cerne\r\n"
    "  /?          tato napoveda\r\n";

const PictureProgram kSld2svg{kBanner, kUsage, kUsageDetails, ".svg", PictureSwitches{}};
PictureDrawing drawing(SvgPictureOutput());

}  // namespace

int main(int argumentCount, char** argumentValues) {
  KeepArguments(argumentCount, argumentValues);
  PrepareConsole();
  PrepareFiles();
  RunPictures(kSld2svg, drawing);
}
