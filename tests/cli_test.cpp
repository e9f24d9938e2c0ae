// rollcoater-cli as a script sees it: exit status, stdout, stderr, the file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "report/results_file.h"
#include "small_file_system.h"
#include "test_cases.h"

namespace {

using rollcoater::CompileCommaLocale;
using rollcoater::FillFileSystem;
using rollcoater::TSmallFileSystem;
using rollcoater::ReadFile;
using rollcoater::WithCommaMark;
using rollcoater::TTempFolder;
namespace fs = std::filesystem;

struct Outcome {
  int status;  // exit status; -1 when a signal ended the tool
  std::string out, err;
};

// How the tool is started besides its arguments.
struct Launch {
  // Environment variables set for the tool. LC_ALL is "C" unless given here,
  // so that the developer's own locale cannot change what the tool reads.
  std::vector<std::pair<std::string, std::string>> env;
  rlim_t fileSizeLimit = RLIM_INFINITY;  // bytes, as ulimit -f sets it
  const char* stdoutPath = nullptr;      // standard output goes there and is not read back
};

// Runs the tool in `dir` with the arguments, no shell in between.
Outcome RunCli(const fs::path& dir, const std::vector<std::string>& args, const Launch& launch = {}) {
  const char* stdoutPath = launch.stdoutPath;
  const fs::path out = stdoutPath ? fs::path(stdoutPath) : dir / ".stdout", err = dir / ".stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    setenv("LC_ALL", "C", 1);
    for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
    if (launch.fileSizeLimit != RLIM_INFINITY) {
      const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    std::vector<char*> argv{const_cast<char*>(ROLLCOATER_CLI)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(ROLLCOATER_CLI, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o{WIFEXITED(status) ? WEXITSTATUS(status) : -1, stdoutPath ? "" : ReadFile(out), ReadFile(err)};
  if (!stdoutPath) fs::remove(out);
  fs::remove(err);
  return o;
}

class Cli : public testing::Test {
protected:
  std::vector<std::string> Default(const std::string& file = "result.txt") {
    return {"10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05", file};
  }
  const TTempFolder folder{"rollcoater-cli"};
  const fs::path& dir = folder.Path();
};

TEST_F(Cli, CompleteRunWritesTheDefaultFile) {
  const Outcome o = RunCli(dir, Default());
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "Calculation is successfully finished !\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(ReadFile(dir / "result.txt"), ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
}

TEST_F(Cli, UsageAndHelp) {
  Outcome o = RunCli(dir, {"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out.rfind("usage: rollcoater-cli R1 R2 U1 U2 H0 X2 Mu FILE\n", 0), 0u);
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"1", "2"}}) {
    o = RunCli(dir, args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("usage: ", 0), 0u);
  }
}

// Exit status and which stream gets what, for the conventions every program keeps.
TEST_F(Cli, ConventionsOfStreamsAndStatus) {
  const std::string golden = ReadFile(ROLLCOATER_GOLDEN_DEFAULT);
  const std::string finished = "Calculation is successfully finished !\n";
  struct Row {
    std::vector<std::string> args;
    const char* stdoutPath;  // stdout redirected there instead of captured
    int status;
    std::string out, errStart;
  } rows[] = {
      {{"--version"}, nullptr, 0, "rollcoater-cli " ROLLCOATER_VERSION "\n", ""},
      {{"--version"}, "/dev/full", 3, "", "error: "},
      {{"--help"}, "/dev/full", 3, "", "error: "},
      {Default("-"), nullptr, 0, golden, finished},
      {Default("-"), "/dev/full", 3, "", "error: "},
      {Default(), "/dev/full", 3, "", "error: "},
  };
  for (const Row& r : rows) {
    if (r.stdoutPath && !fs::exists(r.stdoutPath)) continue;
    Launch launch;
    launch.stdoutPath = r.stdoutPath;
    const Outcome o = RunCli(dir, r.args, launch);
    const std::string line = r.args.back() + (r.stdoutPath ? std::string(" > ") + r.stdoutPath : "");
    EXPECT_EQ(o.status, r.status) << line;
    EXPECT_EQ(o.out, r.out) << line;
    EXPECT_EQ(o.err.rfind(r.errStart, 0), 0u) << line << ": " << o.err;
    if (r.errStart.empty()) {
      EXPECT_EQ(o.err, "") << line;
    }
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), r.errStart.empty() ? 0 : 1) << line << ": " << o.err;
    if (r.stdoutPath) {  // the failed write names its cause, as for a results file
      EXPECT_TRUE(o.err.ends_with("standard output failed: No space left on device\n")) << line << ": " << o.err;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST_F(Cli, MessagesGoToStderrWithStatus1) {
  struct Row {
    std::size_t field;
    std::string text;
    const char* message;
  } rows[] = {{3, "0", "Improper input value !\n"},
              {2, "10", "U1 should be larger than |U2| !\n"},
              {0, "ten", "Input data is not proper, try again!\n"},
              {7, "", "File can not open!\n"},
              {7, "missing/result.txt", "File can not open!\n"},
              {5, "-0.001", "Film split point can not be found!\n"},
              {5, "-1e20", "Calculation range is too long!\n"}};
  for (const Row& r : rows) {
    auto args = Default();
    args[r.field] = r.text;
    const Outcome o = RunCli(dir, args);
    EXPECT_EQ(o.status, 1) << r.text;
    EXPECT_EQ(o.err, r.message);
    EXPECT_EQ(o.out, "");
    // Only the search failures come after the input section was written.
    EXPECT_EQ(fs::exists(dir / "result.txt"), r.field == 5) << r.text;
    fs::remove(dir / "result.txt");
  }
}

TEST_F(Cli, ErrorsThatEndTheRunGiveStatus3) {
  auto args = Default();
  args[5] = "-6";
  Outcome o = RunCli(dir, args);
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.err.rfind("error: ", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("x = -5.01 cm"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(ReadFile(dir / "result.txt").substr(0, 14), "\r\n[INPUT DATA]");

  // A device is no results file: the file message, and the device as it was.
  o = RunCli(dir, Default("/dev/null"));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "File can not open!\n");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A full disk: before the input section the old file stays as it was; after
// it, the appends fail on the file as the run left it. Either is status 3
// with the cause named, and no temporary file stays.
TEST_F(Cli, AFullDiskIsAFailedWriteWithItsCause) {
  const TSmallFileSystem small(dir / "small", 16 << 10);
  if (!small.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string file = (small.Path() / "result.txt").string();
  Outcome o = RunCli(dir, Default(file));
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.err, "error: Writing the results file \"" + file + "\" failed: No space left on device\n");
  EXPECT_EQ(o.out, "");
  const std::string golden = ReadFile(ROLLCOATER_GOLDEN_DEFAULT);
  const std::string kept = ReadFile(file);
  EXPECT_GT(kept.size(), 350u);
  EXPECT_EQ(kept, golden.substr(0, kept.size()));

  std::ofstream(file) << "old";
  FillFileSystem(small.Path());
  o = RunCli(dir, Default(file));
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.err, "error: Writing the results file \"" + file + "\" failed: No space left on device\n");
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(small.Path()), fs::directory_iterator()), 2);  // the file and the filler
}

TEST_F(Cli, AFileSizeLimitIsAFailedWriteNotASignal) {
  // The input section alone is longer than 100 bytes. The name's control
  // characters come back escaped, so that they cannot act on the terminal.
  struct Row {
    std::string file, shown;
  } rows[] = {{"result.txt", "result.txt"}, {"bad\x1b[31mname\n.txt", "bad\\x1B[31mname\\n.txt"}};
  for (const Row& r : rows) {
    const Outcome o = RunCli(dir, Default(r.file), {.env = {}, .fileSizeLimit = 100});
    EXPECT_EQ(o.status, 3) << r.shown;
    EXPECT_EQ(o.err, "error: Writing the results file \"" + r.shown + "\" failed: File too large\n");
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(fs::exists(dir / r.file)) << r.shown;  // not half a file
  }
  std::ofstream(dir / "result.txt") << "old";
  EXPECT_EQ(RunCli(dir, Default(), {.env = {}, .fileSizeLimit = 100}).status, 3);
  EXPECT_EQ(ReadFile(dir / "result.txt"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// --flow-index N before or after the positional arguments: a power-law run,
// its file with the line of n; the index is checked after the window's rules.
TEST_F(Cli, FlowIndexOption) {
  std::vector<std::string> before = {"--flow-index", "0.6"}, after = Default("after.txt");
  before.insert(before.end(), {"10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05", "before.txt"});
  after.insert(after.end(), {"--flow-index", "0.6"});
  for (const auto& args : {before, after}) {
    const Outcome o = RunCli(dir, args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "Calculation is successfully finished !\n");
  }
  const std::string file = ReadFile(dir / "before.txt");
  EXPECT_EQ(file, ReadFile(dir / "after.txt"));
  EXPECT_NE(file.find("= 0.0500\r\n  Flow Behaviour Index n          = 0.600\r\n\r\n"), std::string::npos);
  EXPECT_NE(file, ReadFile(ROLLCOATER_GOLDEN_DEFAULT));

  // n = 1 is the Newtonian run, byte for byte.
  std::vector<std::string> one = Default();
  one.insert(one.begin(), {"--flow-index", "1"});
  EXPECT_EQ(RunCli(dir, one).status, 0);
  EXPECT_EQ(ReadFile(dir / "result.txt"), ReadFile(ROLLCOATER_GOLDEN_DEFAULT));

  struct Row {
    std::vector<std::string> option;
    std::vector<std::string> changes;  // the positional arguments, if not the defaults
    int status;
    std::string err;
  } rows[] = {
      {{"--flow-index", "2.5"}, {}, 1, "Flow behaviour index n must be between 0.2 and 2 !\n"},
      {{"--flow-index", "-0.5"}, {}, 1, "Flow behaviour index n must be between 0.2 and 2 !\n"},
      {{"--flow-index", "abc"}, {}, 1, "Input data is not proper, try again!\n"},
      {{"--flow-index", "5"}, {"10.0", "5.0", "50.0", "10.0", "0.25", "-4.0", "0.05", "bad.txt"}, 1, "Improper input value !\n"},
      {{"--flow-index"}, {}, 2, ""},
      {{"--flow-index", "0.5", "--flow-index", "0.6"}, {}, 2, ""},
  };
  for (const Row& r : rows) {
    std::vector<std::string> args = r.changes.empty() ? Default("bad.txt") : r.changes;
    args.insert(args.begin(), r.option.begin(), r.option.end());
    const Outcome o = RunCli(dir, args);
    EXPECT_EQ(o.status, r.status) << r.option.back();
    if (r.status == 2) EXPECT_EQ(o.err.rfind("usage: ", 0), 0u);
    else EXPECT_EQ(o.err, r.err);
    EXPECT_FALSE(fs::exists(dir / "bad.txt"));
  }
}

// Mu = 0, which the window's rules let through, ends a power-law run (K = 0)
// with the Newtonian run's error: the profile divides by it.
TEST_F(Cli, ZeroViscosityFailsAlikeForEveryFlowIndex) {
  std::vector<std::string> args = Default("zero.txt");
  args[6] = "0";
  const Outcome newtonian = RunCli(dir, args);
  EXPECT_EQ(newtonian.status, 3);
  EXPECT_EQ(newtonian.err, "error: Floating-point division by zero: the flow field failed at x = -4.00 cm\n");
  for (const char* n : {"0.5", "1.5"}) {
    std::vector<std::string> powerLaw = args;
    powerLaw.insert(powerLaw.begin(), {"--flow-index", n});
    const Outcome o = RunCli(dir, powerLaw);
    EXPECT_EQ(o.status, newtonian.status) << n;
    EXPECT_EQ(o.out, newtonian.out) << n;
    EXPECT_EQ(o.err, newtonian.err) << n;
  }
}

TEST_F(Cli, ReadsTheDecimalMarkOfTheUsersLocale) {
  // Under a comma locale the tool reads and writes ",": the default file with
  // "," for "." in every number (the labels keep theirs), and "10.0" is no number.
  const TTempFolder locales("rollcoater-cli-locale");
  if (!CompileCommaLocale(locales.Path())) GTEST_SKIP() << "localedef or the de_DE locale source is not available";
  const Launch german{.env = {{"LOCPATH", locales.Path().string()}, {"LC_ALL", "de_DE.UTF-8"}}, .fileSizeLimit = RLIM_INFINITY};
  Outcome o = RunCli(dir, {"10,0", "5,0", "50,0", "-10,0", "0,25", "-4,0", "0,05", "result.txt"}, german);
  EXPECT_EQ(o.status, 0) << o.err;
  const std::string expected = WithCommaMark(ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
  EXPECT_EQ(ReadFile(dir / "result.txt"), expected);

  o = RunCli(dir, Default(), german);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "Input data is not proper, try again!\n");

  // --flow-index reads its number the same way.
  o = RunCli(dir, {"10,0", "5,0", "50,0", "-10,0", "0,25", "-4,0", "0,05", "n.txt", "--flow-index", "0,6"}, german);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(ReadFile(dir / "n.txt").find("  Flow Behaviour Index n          = 0,600\r\n"), std::string::npos);
  o = RunCli(dir, {"10,0", "5,0", "50,0", "-10,0", "0,25", "-4,0", "0,05", "n.txt", "--flow-index", "0.6"}, german);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "Input data is not proper, try again!\n");
}

}  // namespace
