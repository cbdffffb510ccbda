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
// A step's line: what it does and where, then the dots that wait for its end.
constexpr std::string_view kIntoFileWords = " do souboru ";
constexpr std::string_view kStepLineEnd = " ...";

// The reports on a named file: the BEL and the word, the name, then the reason.
constexpr std::string_view kFileWord = "Soubor ";
constexpr std::string_view kFileReportStart = "\aSoubor ";
constexpr std::string_view kNotFound = " nenalezen!\r\n";
// Followed by the system's code and the line end.
constexpr std::string_view kCannotRead = " nelze cist! @";

// The reports on a library: the BEL and the word, the library's name, then
// the reason.
constexpr std::string_view kLibraryWord = "Knihovna ";
constexpr std::string_view kLibraryReportStart = "\aKnihovna ";

// The reports on a slide the run leaves out: the BEL and the word, the slide's
// name, then the reason.
constexpr std::string_view kSlideReportStart = "\aSlide ";
constexpr std::string_view kSkippedUnsafeName =
    " vynechan: jmeno nelze pouzit jako jmeno souboru!\r\n";
// Followed by the name of the slide that took the name first and kReportLineEnd.
constexpr std::string_view kSkippedSameNameAs = " vynechan: stejne jmeno jako ";
constexpr std::string_view kReportLineEnd = "!\r\n";
// An output that would stand where the run reads its input.
constexpr std::string_view kIsTheSourceLibrary = " je zdrojova knihovna!\r\n";
constexpr std::string_view kIsTheSourceSlide = " je zdrojovy slide!\r\n";

// The reports on an output folder or file: a new line after the run's line,
// the BEL, the name, then the reason and the system's code after the "@".
constexpr std::string_view kOutputReportStart = "\r\n\a";
constexpr std::string_view kFolderReportStart = "\aAdresar ";
constexpr std::string_view kCannotMakeFolder = " nelze vytvorit! @";
constexpr std::string_view kCannotReplace = " nelze nahradit! @";
constexpr std::string_view kCannotCreate = " nelze otevrit! @";
constexpr std::string_view kWriteFailed = "Chyba pri zapisu do souboru ";
constexpr std::string_view kCloseFailed = "Chyba pri uzavirani souboru ";
constexpr std::string_view kCodeStart = "! @";
// A DXF file that cannot be created is reported as the DXF writer reports
// it, before it has written anything.
constexpr std::string_view kDxfNotCreatedReportStart = "DXFerror/0: ";
