// SPDX-License-Identifier: MIT
// The converter's texts that every program of the project shows the same way.
#pragma once

#include <string_view>

constexpr std::string_view kBanner =
    "\r\nAutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kConvertingWords = "Prevadim Slide ";
constexpr std::string_view kIntoDxfWords = " do DXF-souboru ";
// The last four blanks are where the first percentage field goes.
constexpr std::string_view kConversionLineEnd = " ...     ";
constexpr std::string_view kDone = " Hotovo.\r\n";

// The reports on a named file: the BEL and these words, the name, then the reason.
constexpr std::string_view kFileReportStart = "\aSoubor ";
constexpr std::string_view kNotFound = " nenalezen!\r\n";
