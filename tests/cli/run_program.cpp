// SPDX-License-Identifier: MIT
// Runs the built program in a scratch directory and captures what it leaves behind.
#include "tests/cli/run_program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Starts a program in a child process, feeds and reads its standard files from one poll loop, and
// reports its output and how it ended. ScratchDirectory prepares the files beforehand and turns
// them into a comparable FileTree. RunProgram builds the pipes or the pseudo-terminal, forks into
// StartProgram, and learns from AwaitStart over a close-on-exec pipe whether the exec worked. An
// action on the running program is set off by its output, by a full console pipe or by a system
// call seen through ptrace. When the harness is root, unprivileged runs use a copy of the program
// that is made once and shared by later runs.
constexpr const char* kWorkingDirectoryName = "work";
constexpr const char* kBesideWorkingDirectory = "../";
constexpr mode_t kOpenToAll = 0755;
constexpr mode_t kFilePermissions = 0644;
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;
constexpr int kExecFailedExitCode = 127;
constexpr const char* kProgramCopyName = "/sld2dxf";
constexpr std::size_t kReadChunkSize = 64 * 1024;
// The byte that Ctrl-C types; under default modes the terminal turns it into a SIGINT for its
// foreground processes.
constexpr char kInterruptCharacter = '\x03';
// A held console: one page, filled with this byte, looked at this often.
constexpr int kPageSize = 4096;
constexpr char kFillerByte = '#';
constexpr int kHeldConsoleLookMilliseconds = 2;

// Reads errno, so it must be reached before another call can overwrite the failed call's error.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Where scratch directories and the program's copy go.
std::string TemporaryParent() {
  const char* temporary = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the scratch paths would start at the root
  // directory.
  return temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
}

// True when users other than the owner may pass through every directory on
// the way to path and use path itself with the given permission bits.
bool OthersCanReach(const std::string& path, mode_t othersBits) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || (status.st_mode & othersBits) != othersBits) {
    return false;
  }
  // Steps upward one slash at a time: for /tmp/d/prog it checks /tmp/d, then /tmp, and stops at
  // the leading slash. Passing through a directory takes its execute bit, so read permission is
  // not asked for.
  for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
       slash = path.rfind('/', slash - 1)) {
    const std::string directory = path.substr(0, slash);
    if (stat(directory.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

// The program as the unprivileged user runs it: a copy in a fresh directory
// open to all, since the build tree may lie where that user cannot enter (a
// home directory of mode 0700). Removed when the harness ends.
class ProgramCopy {
 public:
  // Does not throw for a failed step but keeps the reason in problem_, so that a test can ask for
  // it and skip. Since construction then still completes, the destructor runs and removes whatever
  // was made.
  explicit ProgramCopy(const std::string& original) {
    std::string pattern = TemporaryParent() + "/sld2dxf-program-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      problem_ =
          "no directory for the program's copy: " + pattern + ": " + std::strerror(errno);
      return;
    }
    directory_ = pattern;
    path_ = directory_ + kProgramCopyName;
    try {
      // mkdtemp makes the directory with mode 0700, which the unprivileged user could not enter.
      if (chmod(directory_.c_str(), kOpenToAll) != 0) Fail("chmod " + directory_);
      std::ifstream source(original, std::ios::binary);
      std::ofstream copy(path_, std::ios::binary | std::ios::trunc);
      copy << source.rdbuf();
      // Closing flushes the last bytes, so the check below also sees a failed final write. The
      // file must also be closed before it is executed, because Linux refuses to execute a file
      // that is open for writing.
      copy.close();
      if (!source || !copy) Fail("copy " + original + " to " + path_);
      // A stream creates its file without execute permission.
      if (chmod(path_.c_str(), kOpenToAll) != 0) Fail("chmod " + path_);
    } catch (const std::runtime_error& error) {
      problem_ = error.what();
      return;
    }
    if (!OthersCanReach(path_, S_IROTH | S_IXOTH)) {
      problem_ = "user " + std::to_string(kUnprivilegedUser) + " cannot reach " + path_ +
                 " (a directory above it is closed to others)";
    }
  }
  ~ProgramCopy() {
    // The file goes first, because rmdir removes nothing but an empty directory. Each path is
    // still empty if construction stopped before setting it.
    if (!path_.empty()) unlink(path_.c_str());
    if (!directory_.empty()) rmdir(directory_.c_str());
  }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  const std::string& Path() const { return path_; }
  // Empty when the copy is ready for the unprivileged user.
  const std::string& Problem() const { return problem_; }

 private:
  std::string directory_;
  std::string path_;
  std::string problem_;
};

// Hands out a reference so that UseDefaultProgram can replace the value; the static is built at
// the first call, whichever function makes it.
std::string& DefaultProgram() {
  static std::string program = SLD2DXF_PROGRAM;
  return program;
}

// One copy of each program, made at its first unprivileged run.
const ProgramCopy& UnprivilegedProgram(const std::string& original) {
  static std::map<std::string, std::unique_ptr<ProgramCopy>> copies;
  // A new key gives a null pointer, which marks the first run of this program. A copy that failed
  // is kept too, so later runs get the same problem back without another attempt.
  std::unique_ptr<ProgramCopy>& copy = copies[original];
  if (!copy) copy = std::make_unique<ProgramCopy>(original);
  return *copy;
}

// Asked by the harness before the fork and by the child before it drops its privileges, so both
// get the same answer. Without root the run goes ahead as the harness's own user.
bool RunsUnprivileged(const ProgramRun& run) { return run.unprivileged && geteuid() == 0; }

// What the child reports through its status pipe when it cannot start the program.
struct StartFailure {
  enum class Step {
    kRedirect,
    kChangeDirectory,
    kLimitFileSize,
    kLimitAddressSpace,
    kDropPrivileges,
    kTrace,
    kExecute
  };
  // The struct crosses the pipe as raw bytes, so it must hold plain values and no pointers or
  // owning members.
  Step step;
  // The child sends the number and the harness makes the text, because strerror is not
  // async-signal-safe.
  int errorNumber;
};

const char* StepName(StartFailure::Step step) {
  switch (step) {
    case StartFailure::Step::kRedirect: return "redirecting the standard files";
    case StartFailure::Step::kChangeDirectory: return "changing to the working directory";
    case StartFailure::Step::kLimitFileSize: return "setting the file-size limit";
    case StartFailure::Step::kLimitAddressSpace: return "setting the address-space limit";
    case StartFailure::Step::kDropPrivileges: return "becoming the unprivileged user";
    case StartFailure::Step::kTrace: return "becoming traced";
    case StartFailure::Step::kExecute: return "executing the program";
  }
  return "starting the program";
}

// Makes each directory above path but not path itself: /a/b/c gives /a and /a/b. The search starts
// at index 1 to pass over the leading slash, and a directory that exists already is accepted.
void MakeParentDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string parent = path.substr(0, slash);
    if (mkdir(parent.c_str(), kOpenToAll) != 0 && errno != EEXIST) Fail("mkdir " + parent);
  }
}

// Throws when the file cannot be opened, so that a snapshot fails rather than recording an
// unreadable file as empty.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail("open " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Adds everything under directory to tree, each path as keyPrefix + its path
// there, leaving out the entry named skipped.
void Walk(const std::string& directory, const std::string& keyPrefix,
          const std::string& skipped, FileTree& tree) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) Fail("opendir " + directory);
  while (dirent* item = readdir(listing)) {
    std::string name = item->d_name;
    if (name == "." || name == ".." || name == skipped) continue;
    std::string path = directory + "/" + name;
    std::string key = keyPrefix + name;
    struct stat status {};
    // lstat describes a link itself, so a link to a directory is recorded as a link and not walked
    // into.
    if (lstat(path.c_str(), &status) != 0) Fail("lstat " + path);
    FileEntry entry{FileEntry::Kind::kOther, {}};
    if (S_ISREG(status.st_mode)) {
      entry = RegularFile(ReadWholeFile(path));
    } else if (S_ISDIR(status.st_mode)) {
      entry.kind = FileEntry::Kind::kDirectory;
      // The skipped name applies to the top level alone; an entry of the same name deeper down is
      // still recorded.
      Walk(path, key + "/", {}, tree);
    } else if (S_ISFIFO(status.st_mode)) {
      // A fifo is not opened, since opening one for reading would block until a writer came.
      entry.kind = FileEntry::Kind::kFifo;
    } else if (S_ISLNK(status.st_mode)) {
      entry.kind = FileEntry::Kind::kSymbolicLink;
      char target[4096];
      ssize_t size = readlink(path.c_str(), target, sizeof target);
      if (size < 0) Fail("readlink " + path);
      // readlink does not end the target with a null byte, so the length comes from its return
      // value.
      entry.content.assign(target, static_cast<std::size_t>(size));
    }
    tree[key] = entry;
  }
  closedir(listing);
}

// Has the signature that nftw asks for; remove deletes files and empty directories alike.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// The process's state as /proc shows it (S sleeping, T stopped, Z ended), or
// 0 when it has none.
char ProcessState(pid_t child) {
  std::ifstream statusFile("/proc/" + std::to_string(child) + "/stat");
  std::string status((std::istreambuf_iterator<char>(statusFile)),
                     std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold spaces or parentheses, so the last ')' is sought. In
  // "42 (x y) S 1" it stands at index 7 and the state at index 9.
  std::size_t nameEnd = status.rfind(')');
  return nameEnd != std::string::npos && nameEnd + 2 < status.size() ? status[nameEnd + 2]
                                                                     : '\0';
}

// True once the process sleeps in a system call.
bool IsWaiting(pid_t child) { return ProcessState(child) == 'S'; }

// True while the signal waits to be delivered to the process.
bool SignalPending(pid_t child, int signalNumber) {
  std::ifstream statusFile("/proc/" + std::to_string(child) + "/status");
  // Signal n has bit n - 1 in the kernel's hexadecimal masks: SIGINT, number 2, is the value 2.
  const unsigned long long bit = 1ULL << (signalNumber - 1);
  std::string line;
  while (std::getline(statusFile, line)) {
    // SigPnd lists signals sent to the thread and ShdPnd those sent to the whole process, which is
    // where kill puts them.
    if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
    if (std::stoull(line.substr(line.find(':') + 1), nullptr, 16) & bit) return true;
  }
  return false;
}

// Waits until the process has taken the signal and then sleeps or has ended,
// so that nothing the harness does afterwards can come before the program
// acts on it.
void WaitUntilSignalTaken(pid_t child, int signalNumber, int millisecondsLeft) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(millisecondsLeft);
  while (std::chrono::steady_clock::now() < deadline) {
    const char state = ProcessState(child);
    if (state == 'Z' || state == '\0') return;
    // Both halves count: a signal still pending has not been seen yet, and a process still running
    // may be in the middle of acting on it.
    if (!SignalPending(child, signalNumber) && state == 'S') return;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// Bytes waiting in the pipe's read end.
int PendingBytes(int readEnd) {
  int pending = 0;
  // The -1 of a failed query cannot equal a pipe's capacity, so it does not pass for a full
  // console.
  return ioctl(readEnd, FIONREAD, &pending) == 0 ? pending : -1;
}

// An end that is -1 is closed or was not made; the poll loop and CloseIfOpen both go by that.
struct Pipe {
  int readEnd = -1;
  int writeEnd = -1;
};

Pipe MakePipe() {
  int ends[2];
  // Close-on-exec keeps the harness's ends out of the program, which would otherwise hold its own
  // input open and never see it end. The copies that dup2 makes in the child do not carry the flag
  // and survive.
  if (pipe2(ends, O_CLOEXEC) != 0) Fail("pipe2");
  return {ends[0], ends[1]};
}

// Takes the variable by reference and resets it, so a second call does nothing and cannot close a
// number that has since been reused.
void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}

// The terminal's modes that a program may change.
bool SameModes(const termios& one, const termios& other) {
  return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag &&
         one.c_cflag == other.c_cflag && one.c_lflag == other.c_lflag;
}

// In the child: tells the harness which step failed and with which error.
[[noreturn]] void FailStart(int statusPipe, StartFailure::Step step) {
  // errno is saved before the write can change it.
  const StartFailure failure{step, errno};
  ssize_t written = write(statusPipe, &failure, sizeof failure);
  static_cast<void>(written);
  // _exit skips the destructors and exit handlers copied from the harness, which would otherwise
  // delete its files and flush its buffers a second time.
  _exit(kExecFailedExitCode);
}

// In the child between fork and exec: only async-signal-safe calls. The
// status pipe closes on a successful exec and carries a StartFailure
// otherwise. A terminal, when given, becomes the controlling terminal of a
// new session and standard input and output.
[[noreturn]] void StartProgram(const ProgramRun& run, const char* program, int input,
                               int output, int errors, int terminal, int statusPipe,
                               char* const* argumentValues) {
  using Step = StartFailure::Step;
  if (terminal >= 0) {
    // Only a session leader may take a controlling terminal, so setsid has to come first.
    if (setsid() < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) {
      FailStart(statusPipe, Step::kRedirect);
    }
    input = output = terminal;
  }
  if (dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(errors, 2) < 0) {
    FailStart(statusPipe, Step::kRedirect);
  }
  // Done after the redirections, which would otherwise open these descriptors again.
  for (int descriptor : run.closedDescriptors) close(descriptor);
  // The program must set up its own signal handling, not inherit the harness's.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
  sigset_t none;
  // The signal mask is inherited through exec, so a signal that the harness blocks would stay
  // blocked in the program.
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (chdir(run.workingDirectory.c_str()) != 0) FailStart(statusPipe, Step::kChangeDirectory);
  if (run.fileSizeLimit >= 0) {
    // Soft and hard limit are equal, so a program without privileges cannot raise its limit again.
    const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit),
                       static_cast<rlim_t>(run.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) FailStart(statusPipe, Step::kLimitFileSize);
  }
  if (run.addressSpaceLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(run.addressSpaceLimit),
                       static_cast<rlim_t>(run.addressSpaceLimit)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) FailStart(statusPipe, Step::kLimitAddressSpace);
  }
  if (RunsUnprivileged(run)) {
    // The user is changed last: once root is given up, the system would refuse to change the
    // groups.
    if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGroup) != 0 ||
        setuid(kUnprivilegedUser) != 0) {
      FailStart(statusPipe, Step::kDropPrivileges);
    }
  }
  // Traced from the exec on, which stops the program before its first step.
  if (run.stopAtSystemCall >= 0 && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
    FailStart(statusPipe, Step::kTrace);
  }
  // Comes after the change of directory, so a relative program path is looked up from the run's
  // working directory. execv returns only when it fails.
  execv(program, argumentValues);
  FailStart(statusPipe, Step::kExecute);
}

// Waits for the child to execute the program; throws with the failed step
// and its error when it could not.
void AwaitStart(pid_t child, int statusPipe, const std::string& program) {
  StartFailure failure{};
  ssize_t got;
  do {
    got = read(statusPipe, &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(statusPipe);
  // A successful exec closes the child's end without a byte written, so the read gives 0; a whole
  // StartFailure means that a step failed.
  if (got != static_cast<ssize_t>(sizeof failure)) return;
  // Collects the failed child, so that it does not remain as a zombie.
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  throw std::runtime_error(std::string("cannot run ") + program + ": " +
                           StepName(failure.step) +
                           " failed: " + std::strerror(failure.errorNumber));
}

// True when the system call that the traced program enters writes text, or
// bytes that begin with it, to standard output.
bool WritesConsoleText(pid_t child, const __ptrace_syscall_info& call,
                       const std::string& text) {
  // The arguments are those of write: descriptor, address, length. A call shorter than text cannot
  // match, and successive calls are not joined: "ab" followed by "c" is no match for "abc".
  if (call.entry.args[0] != STDOUT_FILENO || call.entry.args[2] < text.size()) return false;
  std::string bytes(text.size(), '\0');
  iovec local{bytes.data(), bytes.size()};
  iovec remote{reinterpret_cast<void*>(call.entry.args[1]), bytes.size()};
  // Copies the bytes straight out of the stopped program's memory; a failed or partial copy counts
  // as no match.
  return process_vm_readv(child, &local, 1, &remote, 1, 0) ==
             static_cast<ssize_t>(bytes.size()) &&
         bytes == text;
}

// Runs the traced program, stopped at its exec, from system call to system
// call until it enters the wanted call for the wanted time; signals that it
// meets on the way are passed on. True with the program held stopped there,
// false with it ended and *status its end.
bool TraceToSystemCall(pid_t child, const ProgramRun& run, int* status) {
  if (waitpid(child, status, 0) != child || !WIFSTOPPED(*status)) return false;
  // TRACESYSGOOD marks system call stops with bit 0x80, which tells them from a real SIGTRAP.
  // EXITKILL ends the program if the harness dies while tracing it.
  if (ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
    Fail("PTRACE_SETOPTIONS");
  constexpr int kSystemCallStop = SIGTRAP | 0x80;
  int passedSignal = 0;
  int seenCount = 0;
  while (true) {
    if (ptrace(PTRACE_SYSCALL, child, nullptr, passedSignal) != 0) Fail("PTRACE_SYSCALL");
    // Cleared at once so that each signal is passed on a single time.
    passedSignal = 0;
    if (waitpid(child, status, 0) != child) Fail("waitpid");
    if (WIFEXITED(*status) || WIFSIGNALED(*status)) return false;
    if (WSTOPSIG(*status) != kSystemCallStop) {
      passedSignal = WSTOPSIG(*status);
      continue;
    }
    __ptrace_syscall_info call{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0) {
      Fail("PTRACE_GET_SYSCALL_INFO");
    }
    // A call stops the program on entry and again on return; counting entries alone counts it once
    // and holds the program before the call takes effect.
    if (call.op != PTRACE_SYSCALL_INFO_ENTRY ||
        static_cast<long>(call.entry.nr) != run.stopAtSystemCall) {
      continue;
    }
    if (!run.stopAtConsoleText.empty() &&
        !WritesConsoleText(child, call, run.stopAtConsoleText))
      continue;
    // With stopAtCallCount 2, the first match makes the count 1 and the program goes on; the
    // second makes it 2 and returns with the program stopped.
    if (++seenCount == run.stopAtCallCount) return true;
  }
}

}  // namespace

Placed File(std::string path, std::string bytes) {
  return {Placed::Kind::kFile, std::move(path), std::move(bytes)};
}
Placed Directory(std::string path) { return {Placed::Kind::kDirectory, std::move(path), {}}; }
Placed Fifo(std::string path) { return {Placed::Kind::kFifo, std::move(path), {}}; }
// The target is stored in the link unchanged, so a relative one is resolved from the link's own
// directory.
Placed SymbolicLink(std::string path, std::string target) {
  return {Placed::Kind::kSymbolicLink, std::move(path), std::move(target)};
}
// Unlike a symbolic link's target, existingPath is taken relative to the working directory, and it
// must exist when Place makes the link.
Placed HardLink(std::string path, std::string existingPath) {
  return {Placed::Kind::kHardLink, std::move(path), std::move(existingPath)};
}

// Permissions, owners and times are not part of an entry, so a change to them alone leaves two
// snapshots equal.
bool FileEntry::operator==(const FileEntry& other) const {
  return kind == other.kind && content == other.content;
}

// GoogleTest finds this function by its name and uses it to show entries when a comparison fails.
// The kinds with content leave the switch by break and get it quoted; the others return at once.
void PrintTo(const FileEntry& entry, std::ostream* out) {
  switch (entry.kind) {
    case FileEntry::Kind::kFile: *out << "file of " << entry.content.size() << " bytes"; break;
    case FileEntry::Kind::kDirectory: *out << "directory"; return;
    case FileEntry::Kind::kFifo: *out << "fifo"; return;
    case FileEntry::Kind::kSymbolicLink: *out << "symbolic link to "; break;
    case FileEntry::Kind::kOther: *out << "other"; return;
  }
  *out << " \"";
  for (char character : entry.content) {
    // As unsigned, a byte above 0x7F cannot become a negative index into the digits.
    const auto byte = static_cast<unsigned char>(character);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
      *out << byte;
    } else {
      // The high half gives the first digit and the low half the second: a line feed, 10, prints
      // as \x0A. Quotes and backslashes are escaped too, so the text stays unambiguous.
      static const char kHexDigits[] = "0123456789ABCDEF";
      *out << "\\x" << kHexDigits[byte >> 4] << kHexDigits[byte & 15];
    }
  }
  *out << '"';
}

FileEntry RegularFile(std::string bytes) { return {FileEntry::Kind::kFile, std::move(bytes)}; }

ScratchDirectory::ScratchDirectory() {
  std::string pattern = TemporaryParent() + "/sld2dxf-cli-XXXXXX";
  // mkdtemp replaces the X's in pattern itself, which then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp " + pattern);
  root_ = pattern;
  // Open to all so that an unprivileged run can read its slide.
  if (chmod(root_.c_str(), kOpenToAll) != 0) Fail("chmod " + root_);
  workingDirectory_ = root_ + "/" + kWorkingDirectoryName;
  if (mkdir(workingDirectory_.c_str(), kOpenToAll) != 0) Fail("mkdir " + workingDirectory_);
  // mkdir's mode is cut down by the process's umask; chmod sets the bits regardless of it.
  if (chmod(workingDirectory_.c_str(), kOpenToAll) != 0) Fail("chmod " + workingDirectory_);
}

ScratchDirectory::~ScratchDirectory() {
  // A directory closed by SetMode must be opened again before its contents can be listed and
  // removed.
  for (const std::string& path : modesSet_) chmod(path.c_str(), kOpenToAll);
  // FTW_DEPTH visits a directory after its contents, so it is empty when removed. FTW_PHYS does
  // not follow links, so what they point to outside the scratch directory stays.
  nftw(root_.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

void ScratchDirectory::SetMode(const std::string& relativePath, mode_t mode) {
  const std::string path = PathOf(relativePath);
  if (chmod(path.c_str(), mode) != 0) Fail("chmod " + path);
  // Noted only after the change succeeded, for the destructor to undo.
  modesSet_.push_back(path);
}

std::string ScratchDirectory::PathOf(const std::string& relativePath) const {
  return workingDirectory_ + "/" + relativePath;
}

void ScratchDirectory::Place(const Placed& placed) const {
  std::string path = PathOf(placed.path);
  MakeParentDirectories(path);
  switch (placed.kind) {
    case Placed::Kind::kFile: {
      // Placing a file over an existing one replaces its bytes; a directory, fifo or link whose
      // path already exists throws instead.
      int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFilePermissions);
      if (file < 0) Fail("create " + path);
      const char* bytes = placed.content.data();
      std::size_t left = placed.content.size();
      // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty
      // content skips the loop and leaves an empty file.
      while (left > 0) {
        ssize_t written = write(file, bytes, left);
        if (written <= 0) Fail("write " + path);
        bytes += written;
        left -= static_cast<std::size_t>(written);
      }
      // fchmod gives the exact permissions whatever the umask took away at creation.
      if (fchmod(file, kFilePermissions) != 0 || close(file) != 0) Fail("close " + path);
      break;
    }
    case Placed::Kind::kDirectory:
      if (mkdir(path.c_str(), kOpenToAll) != 0) Fail("mkdir " + path);
      break;
    case Placed::Kind::kFifo:
      if (mkfifo(path.c_str(), kFilePermissions) != 0) Fail("mkfifo " + path);
      break;
    case Placed::Kind::kSymbolicLink:
      if (symlink(placed.content.c_str(), path.c_str()) != 0) Fail("symlink " + path);
      break;
    case Placed::Kind::kHardLink:
      if (link(PathOf(placed.content).c_str(), path.c_str()) != 0) Fail("link " + path);
      break;
  }
}

FileTree ScratchDirectory::Snapshot() const {
  FileTree tree;
  Walk(workingDirectory_, "", {}, tree);
  // The second walk adds what lies beside the working directory and skips that directory, which
  // the first has covered. A file a inside it gets the key "a", and a file b next to it "../b".
  Walk(root_, kBesideWorkingDirectory, kWorkingDirectoryName, tree);
  return tree;
}

std::string UnprivilegedRunUnavailable() {
  // Without root no copy is needed, since the run keeps the harness's user.
  if (geteuid() != 0) return {};
  return UnprivilegedProgram(DefaultProgram()).Problem();
}

bool UnprivilegedRunCanWrite(const std::string& directory) {
  // For root, access would say yes regardless of the mode, so below the bits are weighed for user
  // and group 65534. A directory of root's with mode 0755 gives false, one with 0777 true.
  if (geteuid() != 0) return access(directory.c_str(), W_OK) == 0;
  struct stat status {};
  if (stat(directory.c_str(), &status) != 0) return false;
  return (status.st_mode & S_IWOTH) != 0 ||
         (status.st_uid == kUnprivilegedUser && (status.st_mode & S_IWUSR) != 0) ||
         (status.st_gid == kUnprivilegedGroup && (status.st_mode & S_IWGRP) != 0);
}

void UseDefaultProgram(std::string path) { DefaultProgram() = std::move(path); }

void InterruptTwice(int processNumber) {
  kill(processNumber, SIGINT);
  // Two SIGINTs pending at once merge into one, so the first must be taken before the second is
  // sent. After one second the second goes out regardless.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < deadline) {
    const char state = ProcessState(processNumber);
    if (state == 'S' || state == 'Z' || state == '\0') break;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(processNumber, SIGINT);
}

ProgramResult RunProgram(const ProgramRun& run) {
  // A program that ends early must not take the harness down with a SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);

  std::string program = run.program.empty() ? DefaultProgram() : run.program;
  if (RunsUnprivileged(run)) {
    const std::string& problem = UnprivilegedProgram(program).Problem();
    if (!problem.empty()) throw std::runtime_error(problem);
    program = UnprivilegedProgram(program).Path();
  }
  std::vector<std::string> argumentTexts{program};
  argumentTexts.insert(argumentTexts.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argumentValues;
  // The pointers lead into argumentTexts, which must not change or go away before the exec. They
  // are built before the fork because the child may not allocate memory.
  for (std::string& text : argumentTexts) argumentValues.push_back(text.data());
  argumentValues.push_back(nullptr);

  Pipe input = MakePipe();
  Pipe errors = MakePipe();
  Pipe output;
  // The terminal's two sides: the harness types on and reads the screen from
  // the first, the program runs on the second.
  int terminal = -1;
  int terminalSide = -1;
  termios modesBefore{};
  if (run.onTerminal) {
    // O_NOCTTY keeps the terminal from becoming the harness's own controlling terminal.
    terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 ||
        tcgetattr(terminal, &modesBefore) != 0) {
      Fail("pseudo-terminal");
    }
    terminalSide = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // A second descriptor for the same side lets the loop close the screen at its end while
    // terminal stays open for reading the modes afterwards.
    output.readEnd = fcntl(terminal, F_DUPFD_CLOEXEC, 0);
    if (terminalSide < 0 || output.readEnd < 0) Fail("pseudo-terminal");
  } else if (run.console == ConsoleSink::kFullDevice) {
    // No read end exists here, so the loop below waits for standard error alone.
    output.writeEnd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (output.writeEnd < 0) Fail("open /dev/full");
  } else {
    output = MakePipe();
    // Closed before the fork, so the program's first write already meets a broken pipe.
    if (run.console == ConsoleSink::kClosedPipe) CloseIfOpen(output.readEnd);
  }
  // The console that holds only consoleRoom bytes more: one page, filled.
  std::size_t fillerSize = 0;
  int consoleCapacity = 0;
  if (run.consoleRoom >= 0) {
    if (fcntl(output.writeEnd, F_SETPIPE_SZ, kPageSize) < 0) Fail("F_SETPIPE_SZ");
    // The kernel may round the size up, so the real capacity is asked for. With 4096 and a
    // consoleRoom of 10, the filler is 4086 bytes.
    consoleCapacity = fcntl(output.writeEnd, F_GETPIPE_SZ);
    if (consoleCapacity < run.consoleRoom) Fail("F_GETPIPE_SZ");
    fillerSize = static_cast<std::size_t>(consoleCapacity - run.consoleRoom);
    const std::string filler(fillerSize, kFillerByte);
    // The filler fits the empty pipe, so this write cannot block although nobody reads yet.
    if (write(output.writeEnd, filler.data(), filler.size()) !=
        static_cast<ssize_t>(filler.size())) {
      Fail("fill the console");
    }
  }

  Pipe startStatus = MakePipe();
  pid_t child = fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    StartProgram(run, program.c_str(), input.readEnd, output.writeEnd, errors.writeEnd,
                 terminalSide, startStatus.writeEnd, argumentValues.data());
  }
  // The screen ends once the program's side is closed by all.
  CloseIfOpen(terminalSide);
  CloseIfOpen(input.readEnd);
  // A write end left open in the harness would keep its own reads from ever seeing the end of the
  // output.
  CloseIfOpen(output.writeEnd);
  CloseIfOpen(errors.writeEnd);
  // AwaitStart would wait forever if the harness kept this end open, since a successful exec is
  // seen as the pipe's end.
  CloseIfOpen(startStatus.writeEnd);
  try {
    AwaitStart(child, startStatus.readEnd, program);
  } catch (...) {
    CloseIfOpen(input.writeEnd);
    CloseIfOpen(output.readEnd);
    CloseIfOpen(errors.readEnd);
    throw;
  }

  ProgramResult result;
  std::size_t inputWritten = 0;
  // With nothing to send, the program sees the end of its input at once.
  if (run.input.empty() && !run.keepInputOpen) CloseIfOpen(input.writeEnd);
  // A blocking write of long input could stall the harness while the program itself waits for its
  // full output pipe to be read.
  if (input.writeEnd >= 0) fcntl(input.writeEnd, F_SETFL, O_NONBLOCK);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
  auto millisecondsLeft = [&] {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(left.count() > 0 ? left.count() : 0);
  };
  auto takeAction = [&] {
    if (run.actWhenWaiting) {
      // The deadline bounds this wait; when it passes, the action is taken regardless.
      while (!IsWaiting(child) && millisecondsLeft() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    int sent = 0;
    if (run.action == ConsoleAction::kInterrupt) sent = SIGINT;
    if (run.action == ConsoleAction::kTerminate) sent = SIGTERM;
    if (run.action == ConsoleAction::kHangUp) sent = SIGHUP;
    if (sent != 0) kill(child, sent);
    // A held console is read again only once the program has acted on the signal.
    if (sent != 0 && run.consoleRoom >= 0)
      WaitUntilSignalTaken(child, sent, millisecondsLeft());
    if (run.action == ConsoleAction::kCall) run.whenTriggered(child);
    if (run.action == ConsoleAction::kTypeInterrupt) {
      if (write(terminal, &kInterruptCharacter, 1) != 1) Fail("type on the terminal");
    }
    if (run.action == ConsoleAction::kCloseConsole) CloseIfOpen(output.readEnd);
    result.actionTaken = true;
  };

  // A held console is not read: until the action, or with
  // consoleUnreadToEnd until the program has ended.
  int status = 0;
  bool ended = false;
  if (run.stopAtSystemCall >= 0) {
    // The action happens while the program is held before the call; detaching then lets it make
    // the call. A program that ended during tracing has already been collected, hence ended.
    if (TraceToSystemCall(child, run, &status)) {
      takeAction();
      if (ptrace(PTRACE_DETACH, child, nullptr, 0) != 0) Fail("PTRACE_DETACH");
    } else {
      ended = true;
    }
  }
  auto consoleHeld = [&] {
    // Held until the action in any consoleRoom run; with consoleUnreadToEnd still held after it,
    // until ended is set, and then what remains in the pipe is read.
    return run.consoleRoom >= 0 && (!result.actionTaken || (run.consoleUnreadToEnd && !ended));
  };
  std::vector<char> chunk(kReadChunkSize);
  while (output.readEnd >= 0 || errors.readEnd >= 0) {
    const bool held = consoleHeld();
    // Both signs are needed: a sleeping program may be waiting for something else, and a full pipe
    // may be left by a program that is still running.
    if (held && !result.actionTaken && PendingBytes(output.readEnd) == consoleCapacity &&
        IsWaiting(child)) {
      takeAction();
      continue;
    }
    // WNOHANG only looks. The end has to be noticed here, because the unread console is not polled
    // and cannot report it.
    if (held && result.actionTaken && waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      continue;
    }
    pollfd watched[3];
    int watchedCount = 0;
    // Addresses rather than values, so that the code below can tell which descriptor is ready and
    // close the original variable.
    int* descriptors[3];
    auto watch = [&](int& descriptor, short events) {
      if (descriptor < 0) return;
      watched[watchedCount] = {descriptor, events, 0};
      descriptors[watchedCount++] = &descriptor;
    };
    if (!held) watch(output.readEnd, POLLIN);
    watch(errors.readEnd, POLLIN);
    // Once all input is written the pipe is no longer watched, as its free room would wake poll
    // again and again.
    bool inputPending = input.writeEnd >= 0 && inputWritten < run.input.size();
    if (inputPending) watch(input.writeEnd, POLLOUT);

    int left = millisecondsLeft();
    // A held console is looked at every 2 ms, because neither a full pipe nor a sleeping program
    // wakes poll. With 60000 ms left, wait is 2 when held and 60000 otherwise.
    const int wait = held ? std::min(left, kHeldConsoleLookMilliseconds) : left;
    int ready = left > 0 ? poll(watched, static_cast<nfds_t>(watchedCount), wait) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) Fail("poll");
    // While the console is held, a poll without events is just the end of one short look, not the
    // timeout.
    if (ready == 0 && held && left > 0) continue;
    if (ready == 0) {
      result.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    for (int index = 0; index < watchedCount; ++index) {
      // Hang-ups and errors show in revents too, so a closed other end also leads to the read or
      // write that notices it.
      if (watched[index].revents == 0) continue;
      int& descriptor = *descriptors[index];
      if (&descriptor == &input.writeEnd) {
        ssize_t written =
            write(descriptor, run.input.data() + inputWritten, run.input.size() - inputWritten);
        if (written > 0) inputWritten += static_cast<std::size_t>(written);
        // An error such as EPIPE means the program reads no more; the rest counts as written so
        // that the loop stops trying. EAGAIN leaves the bytes for the next round.
        if (written < 0 && errno != EAGAIN) inputWritten = run.input.size();
        if (inputWritten == run.input.size() && !run.keepInputOpen) CloseIfOpen(descriptor);
        continue;
      }
      ssize_t got = read(descriptor, chunk.data(), chunk.size());
      if (got < 0 && errno == EINTR) continue;
      // A pipe ends with 0, whereas a terminal whose program side is closed gives an error on
      // Linux; both mean that no more will come.
      if (got <= 0) {
        CloseIfOpen(descriptor);
        continue;
      }
      if (&descriptor == &errors.readEnd) {
        result.errors.append(chunk.data(), static_cast<std::size_t>(got));
        continue;
      }
      result.output.append(chunk.data(), static_cast<std::size_t>(got));
      // The search covers the whole output so far, so a trigger split between two reads is found.
      // Held consoles and traced runs have triggers of their own, and actionTaken keeps the action
      // from happening twice.
      if (run.action != ConsoleAction::kNone && !result.actionTaken && run.consoleRoom < 0 &&
          run.stopAtSystemCall < 0 &&
          result.output.find(run.actionTrigger) != std::string::npos) {
        takeAction();
      }
    }
  }

  // Skipped when the end was already collected above, because a second waitpid for the same child
  // would fail.
  while (!ended && waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) Fail("waitpid");
  }
  if (run.onTerminal) {
    termios modesAfter{};
    result.terminalModesKept =
        tcgetattr(terminal, &modesAfter) == 0 && SameModes(modesBefore, modesAfter);
    CloseIfOpen(terminal);
  }
  // With keepInputOpen this is where standard input is finally closed, after the program's end.
  CloseIfOpen(input.writeEnd);
  CloseIfOpen(output.readEnd);
  CloseIfOpen(errors.readEnd);
  // The filler was first in the pipe, so it leads the output. min covers output cut short before
  // all of the filler was read.
  result.output.erase(0, std::min(fillerSize, result.output.size()));
  // At most one of the two applies; the other field keeps its default of -1 or 0.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.endSignal = WTERMSIG(status);
  return result;
}
