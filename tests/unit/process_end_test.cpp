// SPDX-License-Identifier: MIT
// The process end of a program that embeds the DXF writer keeps its output.
#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Ended {
  std::string output;
  int exitCode = -1;
};

// Runs the program with its standard output on a pipe, which the C and C++
// streams buffer fully.
Ended RunBufferedOutputProgram() {
  int ends[2];
  if (pipe(ends) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    execl(BUFFERED_OUTPUT_PROGRAM, BUFFERED_OUTPUT_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  Ended ended;
  char chunk[4096];
  ssize_t got;
  while ((got = read(ends[0], chunk, sizeof chunk)) > 0) {
    ended.output.append(chunk, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) ended.exitCode = WEXITSTATUS(status);
  return ended;
}

TEST(ProcessEnd, FlushesTheProgramsStandardStreams) {
  const Ended ended = RunBufferedOutputProgram();
  EXPECT_EQ(ended.exitCode, 81);
  EXPECT_NE(ended.output.find("DXFerror/0: Soubor no such directory/PLAN.DXF nelze otevrit!"),
            std::string::npos)
      << ended.output;
  EXPECT_NE(ended.output.find("text of the C stream;"), std::string::npos) << ended.output;
  EXPECT_NE(ended.output.find("text of the C++ stream;"), std::string::npos) << ended.output;
}

}  // namespace
