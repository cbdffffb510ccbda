// SPDX-License-Identifier: MIT
// What the slides and names of a run make of a library.
#include "programs/sld2slb/update_plan.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/code_pages.h"
#include "programs/common/entry_names.h"
#include "programs/common/file_names.h"

namespace {

// Stands for "no given slide has this entry's name", as 0 is a valid index.
constexpr std::size_t kNoSlide = static_cast<std::size_t>(-1);

}  // namespace

std::string SlideNameOf(std::string_view fileName, unsigned codePage) {
  return UpperCaseSlideName(NameBeforeExtension(FileNamePart(fileName)), codePage);
}

GivenSlide ReadGivenSlide(std::string_view given, bool (*fileExists)(std::string_view),
                          unsigned codePage) {
  // "A=B=C" gives file "A=B" and name "C".
  const std::size_t equals = given.rfind('=');
  if (equals == std::string_view::npos || fileExists(given)) {
    return {std::string(given), SlideNameOf(given, codePage)};
  }
  // Unlike a file's name, the name after "=" is not cut at a folder or a ".".
  return {std::string(given.substr(0, equals)),
          UpperCaseSlideName(given.substr(equals + 1), codePage)};
}

SlideNameFault CheckSlideName(std::string_view name, unsigned codePage, std::string* stored) {
  // This must come first: it fills *stored, whose bytes the length test counts.
  if (!TextInCodePage(codePage, name, stored)) return SlideNameFault::kUnsafe;
  if (stored->size() > kLongestSlideNameSize) return SlideNameFault::kTooLong;
  return IsSafeFileName(name) ? SlideNameFault::kNone : SlideNameFault::kUnsafe;
}

std::vector<NameClash> FindNameClashes(const std::vector<std::string>& names) {
  std::vector<NameClash> clashes;
  std::unordered_map<std::string, std::size_t> firstByName;
  for (std::size_t index = 0; index < names.size(); ++index) {
    // emplace leaves a name already there alone, so each clash points to the first holder: "A",
    // "B", "a", "A" give {0, 2} and {0, 3}.
    const auto [first, isFirst] = firstByName.emplace(CaseFoldedName(names[index]), index);
    if (!isFirst) clashes.push_back({first->second, index});
  }
  return clashes;
}

UpdatePlan PlanUpdate(const std::vector<LibraryEntry>& entries,
                      const std::vector<std::string>& slideNames,
                      const std::vector<std::string>& deletions) {
  UpdatePlan plan;
  std::unordered_map<std::string, std::size_t> slideByName;
  for (std::size_t index = 0; index < slideNames.size(); ++index) {
    // Of two slides with one name only the first index is kept; the other would never be placed
    // and would be added as a second entry, hence the rule against clashes.
    slideByName.emplace(CaseFoldedName(slideNames[index]), index);
  }
  std::unordered_set<std::string> heldNames;
  for (const LibraryEntry& entry : entries) heldNames.insert(CaseFoldedName(entry.name));

  std::unordered_set<std::string> deletedNames;
  for (std::size_t index = 0; index < deletions.size(); ++index) {
    const std::string folded = CaseFoldedName(deletions[index]);
    // A name given twice, in whatever case, is looked at once, so it is reported once.
    if (!deletedNames.insert(folded).second) continue;
    if (heldNames.count(folded) == 0) plan.unknownDeletions.push_back(index);
    if (slideByName.count(folded) != 0) plan.deletionsOfGivenSlides.push_back(index);
  }

  std::vector<bool> placed(slideNames.size(), false);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const std::string folded = CaseFoldedName(entries[index].name);
    const auto given = slideByName.find(folded);
    const std::size_t slide = given == slideByName.end() ? kNoSlide : given->second;
    UpdateStep step{StepKind::kKeep, index, 0};
    // Entries A, B, A with slides a, C and deletion B give replace, delete, delete, then C added:
    // entryCount is 2. The second A goes because its slide is already placed.
    if (slide != kNoSlide && !placed[slide]) {
      step = {StepKind::kReplace, index, slide};
      placed[slide] = true;
    } else if (slide != kNoSlide || deletedNames.count(folded) != 0) {
      step.kind = StepKind::kDelete;
    }
    // Counts the entries of the new directory, so deletions stay out though they remain steps.
    if (step.kind != StepKind::kDelete) ++plan.entryCount;
    plan.steps.push_back(step);
  }
  for (std::size_t slide = 0; slide < slideNames.size(); ++slide) {
    // Slides that replaced an entry are already in the plan.
    if (placed[slide]) continue;
    plan.steps.push_back({StepKind::kAdd, 0, slide});
    ++plan.entryCount;
  }
  return plan;
}
