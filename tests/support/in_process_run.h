// SPDX-License-Identifier: MIT
// What the in-process runs of the programs share: their scratch directory,
// their input file, their arguments, their console and the process end that
// returns to them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Makes a new directory whose name starts with stem, on a memory-backed file
// system where there is one (a run per input must not wait for a disk), and
// returns its path. Throws std::runtime_error, with the system's error, when
// the system refuses.
std::string MakeRunDirectory(const std::string& stem);

// Makes path a file that holds exactly bytes. Throws std::runtime_error, with
// the system's error, when the system refuses.
void WriteRunInput(const std::string& path, std::string_view bytes);

// Prepares the platform's files and makes every end of the process return to
// RunInProcess instead. Call once, before the first run.
void PrepareInProcessRuns();

// Runs run as the program would with these arguments and returns the exit
// code that the process would have ended with (-1 when run returns).
int RunInProcess(int argumentCount, char** argumentValues, const std::function<void()>& run);

// Sends the console, descriptor 1, to /dev/null for the rest of the process;
// aborts when the system refuses.
void SendConsoleNowhere();

// A program run in process again and again on one input file: a scratch
// directory of its own, the input's path there, "PROGRAM INPUT ARGUMENTS..."
// for each run. Making one prepares in-process runs; the directory is the
// caller's to empty and remove.
class InProcessProgram {
 public:
  // Makes a new directory whose name starts with stem, the input to be
  // inputName in it. Throws std::runtime_error when the system refuses.
  InProcessProgram(std::string program, const std::string& stem, const std::string& inputName);

  const std::string& Directory() const { return directory_; }
  const std::string& InputPath() const { return inputPath_; }

  // Makes the input hold exactly bytes and runs run as the program would with
  // the input and arguments; returns the exit code that the process would have
  // ended with.
  int Run(std::string_view bytes, const std::vector<std::string>& arguments,
          const std::function<void()>& run);

 private:
  std::string program_;
  std::string directory_;
  std::string inputPath_;
};
