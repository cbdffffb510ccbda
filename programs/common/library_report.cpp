// SPDX-License-Identifier: MIT
// The report on a library that is none, or whose directory is malformed.
#include "programs/common/library_report.h"

#include "programs/common/console_texts.h"

namespace {

// Each text follows the library's name directly, so it brings its own leading space or colon. The
// four that concern one entry have no "!", because the entry part added after them ends with it.
constexpr std::string_view kNotALibrary = " neni knihovna slidu!";
constexpr std::string_view kNoEndEntry = ": adresar bez koncove polozky!";
constexpr std::string_view kInEntry = " v polozce ";
constexpr std::string_view kNameWithoutNul = ": jmeno bez NUL";
constexpr std::string_view kBytesAfterName = ": za NUL jmena dalsi znaky";
constexpr std::string_view kAddressPastEnd = ": adresa za koncem souboru";
constexpr std::string_view kAddressInDirectory = ": adresa uvnitr adresare";
constexpr std::string_view kEntriesWord = ": polozky ";
constexpr std::string_view kAndWord = " a ";
constexpr std::string_view kSharedAddress = " maji stejnou adresu!";
constexpr std::string_view kReadFailed = ": Read error @";

}  // namespace

// The switch builds only the middle of the line; the bell and the line end are added once, after
// it, so a new case must leave its text without them.
std::string DirectoryReport(const DirectoryCheck& check, std::string_view libraryName) {
  const std::string library(libraryName);
  // For entryNumber 3 this is " v polozce 3!". It is built for every fault, but only the four
  // cases about a single entry append it.
  const std::string entry = std::string(kInEntry) + std::to_string(check.entryNumber) + "!";
  std::string text;
  switch (check.fault) {
    // Returns before the bell and line end are added, so a sound directory gives an empty string,
    // not a blank line with a beep.
    case DirectoryFault::kNone: return {};
    case DirectoryFault::kNotALibrary:
      // The only case that opens with kFileWord, since the file has turned out not to be a
      // library.
      text = std::string(kFileWord) + library + std::string(kNotALibrary);
      break;
    case DirectoryFault::kNoEndEntry:
      text = std::string(kLibraryWord) + library + std::string(kNoEndEntry);
      break;
    case DirectoryFault::kNameWithoutNul:
      text = std::string(kLibraryWord) + library + std::string(kNameWithoutNul) + entry;
      break;
    case DirectoryFault::kBytesAfterName:
      text = std::string(kLibraryWord) + library + std::string(kBytesAfterName) + entry;
      break;
    case DirectoryFault::kAddressPastEnd:
      text = std::string(kLibraryWord) + library + std::string(kAddressPastEnd) + entry;
      break;
    case DirectoryFault::kAddressInDirectory:
      text = std::string(kLibraryWord) + library + std::string(kAddressInDirectory) + entry;
      break;
    case DirectoryFault::kSharedAddress:
      // Names both entries: 2 and 5 give ": polozky 2 a 5 maji stejnou adresu!".
      text = std::string(kLibraryWord) + library + std::string(kEntriesWord) +
             std::to_string(check.entryNumber) + std::string(kAndWord) +
             std::to_string(check.otherEntryNumber) + std::string(kSharedAddress);
      break;
    case DirectoryFault::kReadFailed:
      // The code ends the text, with no "!" after it: ioCode 5 gives ": Read error @5".
      text = std::string(kLibraryWord) + library + std::string(kReadFailed) +
             std::to_string(check.ioCode);
      break;
  }
  return std::string(kBell) + text + std::string(kLineEnd);
}
