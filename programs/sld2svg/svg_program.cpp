// SPDX-License-Identifier: MIT
// sld2svg's run: the picture programs' run with the SVG writer and sld2svg's texts.
#include "programs/sld2svg/svg_program.h"

#include <string_view>

#include "programs/common/picture_run.h"
#include "programs/sld2svg/svg_picture.h"

namespace {

// Supplies the shared picture run with what is particular to SVG: console texts, file extension
// and a drawing object built around one SvgPicture. RunSvgPictures bundles these and hands over
// control, which does not come back.
constexpr std::string_view kBanner =
    "\r\nAutoCAD Slide --> SVG   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kUsage =
    "Pouziti: sld2svg JMENO ... [/D ADRESAR] [/H] [/W] [/M] [/Q]\r\n";
// What /? shows below the usage line.
constexpr std::string_view kUsageDetails =
    "  JMENO       slide (.SLD), knihovna slidu (.SLB) nebo adresar s nimi\r\n"
    "  /D ADRESAR  adresar pro obrazky a galerii; bez nej obrazky vedle slidu\r\n"
    "  /H          i galerie index.html: vsechny obrazky na jedne strance\r\n"
    "  /W          bily papir: bile pozadi, barva 7 cerne\r\n"
    "  /M          jednobarevne: bile pozadi, vse krome barvy 0 cerne\r\n"
    "  /Q          potichu: bez uvodu, jen radky o slidech\r\n";
constexpr std::string_view kPictureExtension = ".svg";

// Must stay above svgDrawing, which is constructed from it, since objects in one file are
// initialized in order of definition. Its 64 KiB block buffer lies inside the object, so static
// storage keeps that off the stack.
SvgPicture svgPicture;
PictureDrawingOf<SvgPicture> svgDrawing(svgPicture);

}  // namespace

void RunSvgPictures() {
  RunPictures({"sld2svg", kBanner, kUsage, kUsageDetails, kPictureExtension, svgDrawing});
}
