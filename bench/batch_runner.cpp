// SPDX-License-Identifier: MIT
// The batch runner: runs the commands of a list one after the other, one process each.
//
// usage: batch_runner COMMAND_LIST
//
// Each line of COMMAND_LIST is one command, its program and arguments
// separated by tabs. The runner starts a command, waits for it, and only then
// starts the next one, the way a user's loop converts a folder of slides: the
// benchmark times the converter's batch and the floor's batch through the same
// runner, so its own cost (a posix_spawn and a wait per command) counts alike
// in both. Every command inherits the runner's standard streams. A command
// that cannot start or that ends with anything but exit code 0 stops the
// batch with exit code 1 and a line on stderr.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr char kArgumentSeparator = '\t';

std::vector<std::string> SplitCommand(const std::string& line) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(kArgumentSeparator, start);
    arguments.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return arguments;
    start = end + 1;
  }
}

// Splits every line before the first start, so that the batch times only the
// processes.
std::vector<std::vector<std::string>> ReadCommands(const char* listName) {
  std::ifstream list(listName);
  if (!list) {
    std::fprintf(stderr, "batch_runner: cannot read %s\n", listName);
    std::exit(1);
  }
  std::vector<std::vector<std::string>> commands;
  for (std::string line; std::getline(list, line);) {
    if (!line.empty()) commands.push_back(SplitCommand(line));
  }
  return commands;
}

bool RunCommand(std::vector<std::string>& command) {
  std::vector<char*> argumentValues;
  for (std::string& argument : command) argumentValues.push_back(argument.data());
  argumentValues.push_back(nullptr);
  pid_t child = 0;
  const int spawnResult =
      posix_spawn(&child, argumentValues[0], nullptr, nullptr, argumentValues.data(), environ);
  if (spawnResult != 0) {
    std::fprintf(stderr, "batch_runner: cannot start %s: %s\n", argumentValues[0],
                 std::strerror(spawnResult));
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::fprintf(stderr, "batch_runner: %s failed (status %d)\n", argumentValues[0], status);
  return false;
}

}  // namespace

int main(int argumentCount, char** argumentValues) {
  if (argumentCount != 2) {
    std::fputs("usage: batch_runner COMMAND_LIST\n", stderr);
    return 2;
  }
  std::vector<std::vector<std::string>> commands = ReadCommands(argumentValues[1]);
  for (std::vector<std::string>& command : commands) {
    if (!RunCommand(command)) return 1;
  }
  return 0;
}
