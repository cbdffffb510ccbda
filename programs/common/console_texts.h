// SPDX-License-Identifier: MIT
// The converter's texts that every program of the project shows the same way.
#pragma once

#include <string_view>

// Every console line ends so, and a report starts with the BEL.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBell = "\a";

constexpr std::string_view kBanner =
    "\r\nAutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kConvertingWords = "Prevadim Slide ";
constexpr std::string_view kIntoDxfWords = " do DXF-souboru ";
// The last four blanks are where the first percentage field goes.
constexpr std::string_view kConversionLineEnd = " ...     ";
constexpr std::string_view kDone = " Hotovo.\r\n";

// The reports on a named file: the BEL and the word, the name, then the reason.
constexpr std::string_view kFileWord = "Soubor ";
constexpr std::string_view kFileReportStart = "\aSoubor ";
constexpr std::string_view kNotFound = " nenalezen!\r\n";
