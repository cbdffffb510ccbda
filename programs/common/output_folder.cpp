// SPDX-License-Identifier: MIT
// The one way a program writes an output file: the folder held open, the
// temporary file of the run's own, the target's lock, the rename, the
// clean-up of leftovers.
#include "programs/common/output_folder.h"

namespace {

constexpr std::string_view kTemporarySuffix = ".sld2dxf-tmp";
constexpr char kNumberSeparator = '-';
constexpr std::size_t kCheckCodeSize = 8;
constexpr char kHexDigits[] = "0123456789abcdef";
// Names are taken in turn until one is free; a folder where this many are
// taken in a row is not one to write into.
constexpr int kMostNameAttempts = 1000;
// A target that keeps appearing between a look and a rename (other runs
// putting the same file in place) is looked at again this many times.
constexpr int kMostReplaceAttempts = 16;

struct ModuleState {
  // Every OutputFile between Start and PutInPlace or Abandon.
  OutputFile* started = nullptr;
  // Counts the temporary names this process has made.
  std::uint32_t nameCount = 0;
};
ModuleState module;

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// Cuts one run of digits off the end of text; false when there is none.
bool CutDigits(std::string_view& text) {
  std::size_t size = text.size();
  while (size > 0 && IsDigit(text[size - 1])) --size;
  if (size == text.size()) return false;
  text = text.substr(0, size);
  return true;
}

bool CutEnd(std::string_view& text, std::string_view end) {
  if (text.size() < end.size() || text.substr(text.size() - end.size()) != end) return false;
  text.remove_suffix(end.size());
  return true;
}

bool CutCharacter(std::string_view& text, char character) {
  return CutEnd(text, std::string_view(&character, 1));
}

// The check code of a temporary name: the 32-bit FNV-1a hash of what comes
// before it, in hexadecimal digits. A name that only looks like a temporary
// one, an input a user named so, fails it.
std::string CheckCode(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char character : text) {
    hash = (hash ^ static_cast<std::uint8_t>(character)) * 16777619u;
  }
  std::string code(kCheckCodeSize, '0');
  for (std::size_t digit = kCheckCodeSize; digit-- > 0; hash >>= 4) {
    code[digit] = kHexDigits[hash & 0xF];
  }
  return code;
}

bool CutCheckCode(std::string_view& text, std::string& code) {
  if (text.size() < kCheckCodeSize) return false;
  code = std::string(text.substr(text.size() - kCheckCodeSize));
  text.remove_suffix(kCheckCodeSize);
  return true;
}

// The longest start of name of at most size bytes that ends between two
// characters, never inside one of UTF-8's several bytes.
std::string_view CutToCharacters(std::string_view name, std::size_t size) {
  if (name.size() <= size) return name;
  while (size > 0 && (static_cast<std::uint8_t>(name[size]) & 0xC0) == 0x80) --size;
  return name.substr(0, size);
}

}  // namespace

// The target's name is cut, never the numbers or the code, so that the name
// fits wherever the target does; an empty cut leaves a "_" to stand for it.
std::string TemporaryFileName(std::string_view target, std::uint32_t processNumber,
                              std::uint32_t count, std::size_t longestNameSize) {
  const std::string numbers =
      "." + std::to_string(processNumber) + kNumberSeparator + std::to_string(count);
  const std::size_t tailSize = numbers.size() + 1 + kCheckCodeSize + kTemporarySuffix.size();
  const std::size_t stemRoom = longestNameSize > tailSize ? longestNameSize - tailSize : 0;
  std::string stem(CutToCharacters(target, stemRoom));
  if (stem.empty()) stem = "_";
  const std::string name = stem + numbers;
  return name + kNumberSeparator + CheckCode(name) + std::string(kTemporarySuffix);
}

bool IsTemporaryFileName(std::string_view name) {
  std::string code;
  if (!CutEnd(name, kTemporarySuffix) || !CutCheckCode(name, code) ||
      !CutCharacter(name, kNumberSeparator) || code != CheckCode(name)) {
    return false;
  }
  return CutDigits(name) && CutCharacter(name, kNumberSeparator) && CutDigits(name) &&
         CutCharacter(name, '.') && !name.empty();
}

void RemoveTemporaryFiles() {
  while (module.started != nullptr) module.started->Abandon();
}

// ---- The folder.

OutputFolder::~OutputFolder() { Close(); }

int OutputFolder::Open(const std::string& name, bool makeMissing) {
  Close();
  return OpenFolder(name, makeMissing, &handle_);
}

// A listing that fails leaves the leftovers where they are: nothing else
// depends on their going.
void OutputFolder::RemoveLeftovers(const std::vector<FileHandle>& inputs) {
  std::vector<std::string> names;
  if (ListFolder(handle_, IsTemporaryFileName, &names) != kFileOk) return;
  for (const std::string& name : names) RemoveUnheldInFolder(handle_, name, inputs);
}

bool OutputFolder::Names(const std::string& name, FileHandle file) const {
  return FolderNamesFile(handle_, name, file);
}

void OutputFolder::Close() { CloseFolder(&handle_); }

// ---- The file.

void OutputFile::Enlist() {
  next_ = module.started;
  previous_ = nullptr;
  if (next_ != nullptr) next_->previous_ = this;
  module.started = this;
}

void OutputFile::Delist() {
  if (previous_ != nullptr) {
    previous_->next_ = next_;
  } else if (module.started == this) {
    module.started = next_;
  }
  if (next_ != nullptr) next_->previous_ = previous_;
  previous_ = next_ = nullptr;
}

bool OutputFile::StaysFree() const {
  return options_.onlyWhileFree && targetFound_ == FoundFile::kNothing;
}

void OutputFile::ReleaseTarget() {
  if (target_ != kNoFile) CloseFile(target_);
  target_ = kNoFile;
  targetLooked_ = false;
  targetFound_ = FoundFile::kNothing;
}

OutputResult OutputFile::LockFoundTarget() {
  ReleaseTarget();
  const int result = LockFileInFolder(folder_->handle_, targetName_, &targetFound_, &target_);
  targetLooked_ = result == kFileOk;
  if (targetFound_ == FoundFile::kFolder) return {OutputStep::kReplace, result};
  return {result == kFileOk ? OutputStep::kNone : OutputStep::kLockTarget, result};
}

OutputResult OutputFile::LockTarget(OutputFolder& folder, const std::string& name) {
  Abandon();
  folder_ = &folder;
  targetName_ = name;
  const OutputResult result = LockFoundTarget();
  if (result.Failed()) ReleaseTarget();
  return result;
}

OutputResult OutputFile::Start(OutputFolder& folder, const std::string& name,
                               OutputOptions options) {
  if (!targetLooked_ || folder_ != &folder || targetName_ != name) {
    ReleaseTarget();
    folder_ = &folder;
    targetName_ = name;
    const OutputResult locked = LockFoundTarget();
    // A folder at the target shows when the file is complete, as a rename
    // over it would.
    if (locked.Failed() && targetFound_ != FoundFile::kFolder) {
      ReleaseTarget();
      return locked;
    }
  }
  options_ = options;
  const std::size_t longestNameSize = LongestNameInFolder(folder_->handle_);
  int result = kNameTaken;
  for (int attempt = 0; attempt < kMostNameAttempts && result == kNameTaken; ++attempt) {
    temporaryName_ = TemporaryFileName(targetName_, CurrentProcessNumber(), ++module.nameCount,
                                       longestNameSize);
    result = CreateLockedInFolder(folder_->handle_, temporaryName_, &temporary_);
  }
  if (result != kFileOk) {
    temporary_ = kNoFile;
    ReleaseTarget();
    return {OutputStep::kCreate, result};
  }
  Enlist();
  return {};
}

int OutputFile::Write(const std::uint8_t* bytes, std::size_t size) {
  return WriteBlock(temporary_, bytes, size);
}

OutputResult OutputFile::Complete() {
  const int closed = CloseKeepingHold(&temporary_);
  if (closed != kFileOk) return {OutputStep::kClose, closed};
  if (targetFound_ != FoundFile::kLockedFile && !StaysFree()) {
    const OutputResult locked = LockFoundTarget();
    if (locked.Failed()) return locked;
  }
  if (options_.keepTargetPermissions && target_ != kNoFile) {
    std::uint32_t bits = 0;
    int result = ReadPermissions(target_, &bits);
    if (result == kFileOk) result = SetPermissions(temporary_, bits);
    if (result != kFileOk) return {OutputStep::kPermissions, result};
  }
  return {};
}

// Where nothing was at the target, the rename must find it free still: a
// file that another run or sld2dxf made meanwhile is locked (or refused) like
// any target before it is replaced, or with onlyWhileFree kept.
OutputResult OutputFile::PutInPlace() {
  int result = kNameTaken;
  for (int attempt = 0; attempt < kMostReplaceAttempts && result == kNameTaken; ++attempt) {
    if (attempt > 0 && StaysFree()) break;
    if (attempt > 0) {
      const OutputResult locked = LockFoundTarget();
      if (locked.Failed()) return locked;
    }
    result = ReplaceInFolder(folder_->handle_, temporaryName_, targetName_, &target_,
                             targetFound_ == FoundFile::kNothing);
  }
  if (result != kFileOk) return {OutputStep::kReplace, result};
  // The temporary name now is the target's: nothing of it is removed.
  Delist();
  CloseFile(temporary_);
  temporary_ = kNoFile;
  temporaryName_.clear();
  ReleaseTarget();
  return {};
}

void OutputFile::Abandon() {
  if (temporary_ != kNoFile) {
    // Removed while its lock is held: the name is this run's alone.
    RemoveInFolder(folder_->handle_, temporaryName_);
    CloseFile(temporary_);
    temporary_ = kNoFile;
  }
  Delist();
  temporaryName_.clear();
  ReleaseTarget();
}
