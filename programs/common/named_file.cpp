// SPDX-License-Identifier: MIT
// Opening the file that a name the user typed designates.
#include "programs/common/named_file.h"

#include "programs/common/file_names.h"

int OpenNamedFile(std::string_view given, std::string_view extension, std::string* name,
                  FileHandle* file) {
  *name = NameWithDefaultExtension(given, extension);
  int result = OpenForReading(*name, file);
  // A name typed with its own extension gets one try, exactly as typed.
  if (result == kFileOk || !LacksExtension(given)) return result;
  // Only the appended extension changes case: "FOTO" with ".SLB" is tried as "FOTO.SLB", then as
  // "FOTO.slb".
  const std::string lowerCaseName = WithLowerCaseExtension(*name, extension.size());
  result = OpenForReading(lowerCaseName, file);
  // After two failures *name keeps the first name tried, while the result is that of the second
  // open.
  if (result == kFileOk) *name = lowerCaseName;
  return result;
}

std::vector<FileHandle> OpenInputsNamedLike(const std::vector<std::string>& names,
                                            const std::vector<std::string_view>& endings) {
  std::vector<FileHandle> opened;
  for (const std::string& name : names) {
    bool named = false;
    for (std::string_view ending : endings) named = named || EndsWithIgnoringCase(name, ending);
    FileHandle file = kNoFile;
    // Names that do not open are skipped without a report, so positions in the result need not
    // match those in names.
    if (named && OpenForReading(name, &file) == kFileOk) opened.push_back(file);
  }
  return opened;
}
