// SPDX-License-Identifier: MIT
// What the slides and names of a run make of a library: the slides' names,
// the ones refused, and the steps from the old directory to the new one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"
#include "slide_library/library_directory.h"

// The name a slide file gives its slide: its file-name part up to the first
// ".", in upper case as libraries in the code page hold names (UpperCaseSlideName).
std::string SlideNameOf(std::string_view fileName, unsigned codePage = kSystemCodePage);

// A slide as the command line or a line of input gives it: FILE, or
// FILE=NAME, which names the slide NAME (as the library stores it) in the
// library whatever the file is called. The text is FILE=NAME only when it
// holds a "=" and fileExists is false for it whole: a file whose name holds
// "=" is named as given. The last "=" parts them.
struct GivenSlide {
  std::string file;
  std::string name;
};
GivenSlide ReadGivenSlide(std::string_view given, bool (*fileExists)(std::string_view),
                          unsigned codePage = kSystemCodePage);

// Why a name cannot stand in a library.
enum class SlideNameFault {
  kNone,
  kTooLong,  // longer than a name field holds, in the code page's bytes
  kUnsafe,   // empty, not safe as a file name on every system, or not in the code page
};
// The name checked as the library in the code page stores it, its bytes there
// in *stored: a name that the code page cannot write is unsafe, and the limit
// counts those bytes.
SlideNameFault CheckSlideName(std::string_view name, unsigned codePage, std::string* stored);

// Two slides of the run whose names are equal ignoring case: indices into the
// names, the first one of that name and a later one.
struct NameClash {
  std::size_t first = 0;
  std::size_t later = 0;
};
std::vector<NameClash> FindNameClashes(const std::vector<std::string>& names);

enum class StepKind {
  kKeep,     // the library's entry, its slide as it stands
  kReplace,  // a given slide in the place of the library's entry
  kDelete,   // the library's entry left out
  kAdd,      // a given slide after the library's entries
};

struct UpdateStep {
  StepKind kind = StepKind::kKeep;
  std::size_t entry = 0;  // the library's entry (kKeep, kReplace, kDelete)
  std::size_t slide = 0;  // the given slide (kReplace, kAdd)
};

struct UpdatePlan {
  // The library's entries in directory order, then the added slides in the
  // order given: the new directory is every step but the deletions.
  std::vector<UpdateStep> steps;
  std::size_t entryCount = 0;
  // Indices into the deletions: names the library does not hold, and names
  // that a given slide has too; each name once, in the order given.
  std::vector<std::size_t> unknownDeletions;
  std::vector<std::size_t> deletionsOfGivenSlides;
};

// Names match ignoring case, as CAD programs look slides up. A given slide
// takes the place of the first entry of its name and the later entries of
// that name go; the other given slides are added at the end. Every entry that
// a deletion names goes. slideNames must not clash (FindNameClashes).
UpdatePlan PlanUpdate(const std::vector<LibraryEntry>& entries,
                      const std::vector<std::string>& slideNames,
                      const std::vector<std::string>& deletions);
