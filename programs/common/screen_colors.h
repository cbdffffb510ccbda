// SPDX-License-Identifier: MIT
// The AutoCAD Colour Index as AutoCAD draws it on screen, each colour number
// (0-255) as red, green and blue, and the paper a picture is drawn on: what
// every picture writer's caller gives it.
#pragma once

#include <cstdint>

// 0xRRGGBB by colour number. Colour 0 is no colour of its own: it draws in
// the background's colour (on the screen a slide was made on, it erased), so
// its entry only holds the place. 1-9 are the named colours. 10-249 are 24
// hues 15 degrees apart, ten numbers to a hue: at the brightnesses 100, 80,
// 60, 50 and 30 per cent, each first in full colour, then half-way to white.
// 250-255 are greys.
// clang-format off
inline constexpr std::uint32_t kScreenColors[256] = {
    // 0 (the background), 1-9
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
    0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0,
    // 10-19: hue 0 degrees
    0xFF0000, 0xFF7F7F, 0xCC0000, 0xCC6666, 0x990000,
    0x994C4C, 0x7F0000, 0x7F3F3F, 0x4C0000, 0x4C2626,
    // 20-29: hue 15 degrees
    0xFF3F00, 0xFF9F7F, 0xCC3300, 0xCC7F66, 0x992600,
    0x995F4C, 0x7F1F00, 0x7F4F3F, 0x4C1300, 0x4C2F26,
    // 30-39: hue 30 degrees
    0xFF7F00, 0xFFBF7F, 0xCC6600, 0xCC9966, 0x994C00,
    0x99724C, 0x7F3F00, 0x7F5F3F, 0x4C2600, 0x4C3926,
    // 40-49: hue 45 degrees
    0xFFBF00, 0xFFDF7F, 0xCC9900, 0xCCB266, 0x997200,
    0x99854C, 0x7F5F00, 0x7F6F3F, 0x4C3900, 0x4C4226,
    // 50-59: hue 60 degrees
    0xFFFF00, 0xFFFF7F, 0xCCCC00, 0xCCCC66, 0x999900,
    0x99994C, 0x7F7F00, 0x7F7F3F, 0x4C4C00, 0x4C4C26,
    // 60-69: hue 75 degrees
    0xBFFF00, 0xDFFF7F, 0x99CC00, 0xB2CC66, 0x729900,
    0x85994C, 0x5F7F00, 0x6F7F3F, 0x394C00, 0x424C26,
    // 70-79: hue 90 degrees
    0x7FFF00, 0xBFFF7F, 0x66CC00, 0x99CC66, 0x4C9900,
    0x72994C, 0x3F7F00, 0x5F7F3F, 0x264C00, 0x394C26,
    // 80-89: hue 105 degrees
    0x3FFF00, 0x9FFF7F, 0x33CC00, 0x7FCC66, 0x269900,
    0x5F994C, 0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26,
    // 90-99: hue 120 degrees
    0x00FF00, 0x7FFF7F, 0x00CC00, 0x66CC66, 0x009900,
    0x4C994C, 0x007F00, 0x3F7F3F, 0x004C00, 0x264C26,
    // 100-109: hue 135 degrees
    0x00FF3F, 0x7FFF9F, 0x00CC33, 0x66CC7F, 0x009926,
    0x4C995F, 0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F,
    // 110-119: hue 150 degrees
    0x00FF7F, 0x7FFFBF, 0x00CC66, 0x66CC99, 0x00994C,
    0x4C9972, 0x007F3F, 0x3F7F5F, 0x004C26, 0x264C39,
    // 120-129: hue 165 degrees
    0x00FFBF, 0x7FFFDF, 0x00CC99, 0x66CCB2, 0x009972,
    0x4C9985, 0x007F5F, 0x3F7F6F, 0x004C39, 0x264C42,
    // 130-139: hue 180 degrees
    0x00FFFF, 0x7FFFFF, 0x00CCCC, 0x66CCCC, 0x009999,
    0x4C9999, 0x007F7F, 0x3F7F7F, 0x004C4C, 0x264C4C,
    // 140-149: hue 195 degrees
    0x00BFFF, 0x7FDFFF, 0x0099CC, 0x66B2CC, 0x007299,
    0x4C8599, 0x005F7F, 0x3F6F7F, 0x00394C, 0x26424C,
    // 150-159: hue 210 degrees
    0x007FFF, 0x7FBFFF, 0x0066CC, 0x6699CC, 0x004C99,
    0x4C7299, 0x003F7F, 0x3F5F7F, 0x00264C, 0x26394C,
    // 160-169: hue 225 degrees
    0x003FFF, 0x7F9FFF, 0x0033CC, 0x667FCC, 0x002699,
    0x4C5F99, 0x001F7F, 0x3F4F7F, 0x00134C, 0x262F4C,
    // 170-179: hue 240 degrees
    0x0000FF, 0x7F7FFF, 0x0000CC, 0x6666CC, 0x000099,
    0x4C4C99, 0x00007F, 0x3F3F7F, 0x00004C, 0x26264C,
    // 180-189: hue 255 degrees
    0x3F00FF, 0x9F7FFF, 0x3300CC, 0x7F66CC, 0x260099,
    0x5F4C99, 0x1F007F, 0x4F3F7F, 0x13004C, 0x2F264C,
    // 190-199: hue 270 degrees
    0x7F00FF, 0xBF7FFF, 0x6600CC, 0x9966CC, 0x4C0099,
    0x724C99, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39264C,
    // 200-209: hue 285 degrees
    0xBF00FF, 0xDF7FFF, 0x9900CC, 0xB266CC, 0x720099,
    0x854C99, 0x5F007F, 0x6F3F7F, 0x39004C, 0x42264C,
    // 210-219: hue 300 degrees
    0xFF00FF, 0xFF7FFF, 0xCC00CC, 0xCC66CC, 0x990099,
    0x994C99, 0x7F007F, 0x7F3F7F, 0x4C004C, 0x4C264C,
    // 220-229: hue 315 degrees
    0xFF00BF, 0xFF7FDF, 0xCC0099, 0xCC66B2, 0x990072,
    0x994C85, 0x7F005F, 0x7F3F6F, 0x4C0039, 0x4C2642,
    // 230-239: hue 330 degrees
    0xFF007F, 0xFF7FBF, 0xCC0066, 0xCC6699, 0x99004C,
    0x994C72, 0x7F003F, 0x7F3F5F, 0x4C0026, 0x4C2639,
    // 240-249: hue 345 degrees
    0xFF003F, 0xFF7F9F, 0xCC0033, 0xCC667F, 0x990026,
    0x994C5F, 0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F,
    // 250-255: greys
    0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF,
};
// clang-format on

// The colour number that draws in the background's colour.
constexpr std::uint8_t kBackgroundColorNumber = 0;
// The colour number that is white on the screen and black on paper.
constexpr std::uint8_t kForegroundColorNumber = 7;

// What a picture is drawn on: the black screen, colour 7 white; white paper,
// colour 7 black, as plotted; or white paper with every colour black, as a
// monochrome plot. Colour 0 always draws in the paper's colour.
enum class Paper { kBlack, kWhite, kMonochrome };

constexpr std::uint32_t kBlackRgb = 0x000000;
constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;

// The paper's colour, 0xRRGGBB.
constexpr std::uint32_t PaperRgb(Paper paper) {
  return paper == Paper::kBlack ? kBlackRgb : kWhiteRgb;
}

// The colour number (its low byte) as drawn on the paper, 0xRRGGBB.
constexpr std::uint32_t ScreenRgb(std::uint16_t color, Paper paper) {
  const auto number = static_cast<std::uint8_t>(color & 0xFF);
  if (number == kBackgroundColorNumber) return PaperRgb(paper);
  if (paper == Paper::kMonochrome) return kBlackRgb;
  if (number == kForegroundColorNumber) return paper == Paper::kWhite ? kBlackRgb : kWhiteRgb;
  return kScreenColors[number];
}
