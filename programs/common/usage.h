// SPDX-License-Identifier: MIT
// How a program starts: its banner, and the answer to a request for its
// usage or its version, the same way in every program.
#pragma once

#include <string_view>

// What a program shows of itself. Every line ends in CR LF.
struct ProgramTexts {
  std::string_view name;          // the program's name, as --version shows it
  std::string_view banner;        // the empty line, the banner line and another empty line
  std::string_view usage;         // the usage line, which also follows the BEL of a usage error
  std::string_view usageDetails;  // the lines that a request for the usage shows below it
  std::string_view sharedDetails = {};  // lines the program shares with others (/C), after them
};

// True when the first argument asks for the usage instead of a run: exactly
// "/?", "-h" or "--help". No file can be named "/?" on Windows, and on POSIX
// only a slide "/?.SLD" at the root; the other two are the forms users of
// other command lines type.
bool IsHelpRequest(std::string_view firstArgument);

// True when the first argument is exactly "--version".
bool IsVersionRequest(std::string_view firstArgument);

// The start of every run, before anything else of the command line is used.
// A request for the usage shows the banner, the usage, its details and the
// lines of the requests themselves (/?, -h, --help, --version); one
// for the version shows "NAME VERSION" alone; both end the process with exit
// code 0, whatever follows them. Otherwise the banner goes out, unless the
// run is quiet (programs/common/quiet_run.h), and the run goes on.
void StartRun(const ProgramTexts& texts, std::string_view firstArgument);
