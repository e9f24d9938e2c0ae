// rollcoater-cli as a script sees it: exit status, stdout, stderr, the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/results_file.h"
#include "test_cases.h"

namespace {

using rollcoater::ReadFile;
namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the tool in `dir` with the arguments, no shell in between.
Outcome RunCli(const fs::path& dir, const std::vector<std::string>& args) {
  const fs::path out = dir / ".stdout", err = dir / ".stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv{const_cast<char*>(ROLLCOATER_CLI)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(ROLLCOATER_CLI, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  fs::remove(out);
  fs::remove(err);
  return o;
}

class Cli : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rollcoater-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> Default(const std::string& file = "result.txt") {
    return {"10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05", file};
  }
  fs::path dir;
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

  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  o = RunCli(dir, Default("/dev/full"));
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.err.rfind("error: ", 0), 0u) << o.err;
}

}  // namespace
