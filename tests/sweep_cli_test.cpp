// rollcoater-sweep as a script sees it: exit status, the CSV, stderr, the
// terminal, a closed pipe, a full disk and Ctrl+C.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/sweep.h"
#include "app/sweep_plan.h"
#include "small_file_system.h"
#include "test_cases.h"

namespace {

using rollcoater::ReadFile;
namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

enum class TStdout { File, ClosedPipe };

[[noreturn]] void ExecSweep(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(ROLLCOATER_SWEEP)};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(ROLLCOATER_SWEEP, argv.data());
  _exit(127);
}

int ExitStatus(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SweepTool : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rollcoater-sweep-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the tool in `dir`, no shell in between; stderr always to a file.
  // `fileSizeLimit` in bytes, as ulimit -f sets it.
  Outcome Run(const std::vector<std::string>& args, TStdout mode = TStdout::File, rlim_t fileSizeLimit = RLIM_INFINITY) {
    const fs::path out = dir / ".stdout", err = dir / ".stderr";
    int pipeEnds[2] = {-1, -1};
    if (mode == TStdout::ClosedPipe) {
      if (pipe(pipeEnds) != 0) ADD_FAILURE() << "pipe";
      close(pipeEnds[0]);  // no reader from the start
    }
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      dup2(mode == TStdout::File ? open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : pipeEnds[1], 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      if (fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
      ExecSweep(args);
    }
    if (mode == TStdout::ClosedPipe) close(pipeEnds[1]);
    Outcome o{ExitStatus(pid), ReadFile(out), ReadFile(err)};
    fs::remove(out);
    fs::remove(err);
    return o;
  }

  fs::path dir;
};

const std::string Header =
    "R1,R2,U1,U2,H0,X2,Mu,status,message,trials,N,X1,H1,Qr,Hr,Q,Pmax,xPmax,Pmin,xPmin,F,Tau1max,Tau2max\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(SweepTool, HelpAndUsageErrors) {
  const Outcome help = Run({"X2=bad", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, 24), "usage: rollcoater-sweep ");
  EXPECT_NE(help.out.find("START:STOP:STEP"), std::string::npos);
  EXPECT_EQ(help.err, "");

  struct Row {
    std::vector<std::string> args;
    std::string named;  // what the message must show
  } rows[] = {
      {{"X2=-8:-1:0"}, "'X2=-8:-1:0': STEP must not be 0"},
      {{"x2=-1"}, "unknown name 'x2'"},
      {{"X2=-1", "X2=-2"}, "'X2=-2': X2 given twice"},
      {{"X2=-1", "-o", "w.csv", "U2=-1,,-2"}, "'U2=-1,,-2'"},
      {{"R1=1:2/10000", "R2=1:2/10000", "U1=50,60"}, "'U1=50,60': more than 100000000 cases"},
      {{"-j", "0"}, "-j '0'"},
      {{"-j", "many"}, "-j 'many'"},
      {{"-j"}, "-j needs a value"},
      {{"-o"}, "-o needs a value"},
      // An option never takes another option as its value.
      {{"--target", "--vary", "U2=-35:-1"}, "--target needs a value, not the option '--vary'"},
      {{"--target", "Hr=0.1", "--vary", "-j", "2"}, "--vary needs a value, not the option '-j'"},
      {{"-o", "--quiet", "X2=-1"}, "-o needs a value, not the option '--quiet'"},
      {{"-j", "-o", "w.csv"}, "-j needs a value, not the option '-o'"},
      {{"--frobnicate"}, "'--frobnicate': neither NAME=VALUES nor an option"},
      {{"--part", "0/3"}, "--part '0/3' is not K/M"},
      {{"--part", "4/3"}, "--part '4/3' is not K/M"},
      {{"--part", "1/0"}, "--part '1/0' is not K/M"},
      {{"--part", "x"}, "--part 'x' is not K/M"},
      {{"--part"}, "--part needs a value"},
      {{"--part", "--no-header"}, "--part needs a value"},
      {{"--part", "1/2", "--part", "2/2"}, "--part given twice"},
      {{"4.0"}, "'4.0': neither NAME=VALUES nor an option"},
  };
  for (const Row& r : rows) {
    const Outcome o = Run(r.args);
    EXPECT_EQ(o.status, 2) << r.named;
    EXPECT_EQ(o.out, "") << r.named;
    EXPECT_EQ(o.err.substr(0, 18), "rollcoater-sweep: ") << o.err;
    EXPECT_NE(o.err.find(r.named), std::string::npos) << o.err;
  }
  EXPECT_FALSE(fs::exists(dir / "w.csv"));  // nothing is created before the arguments are right
}

TEST_F(SweepTool, WritesTheCsvToAFileOrStdout) {
  const Outcome toFile = Run({"U2=-5,-10", "-o", "w.csv"});
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(toFile.err, "");  // no progress line off a terminal
  const std::string csv = ReadFile(dir / "w.csv");
  const std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0] + "\n", Header);
  EXPECT_EQ(lines[1].substr(0, 30), "10,5,50,-5,0.25,-4,0.05,ok,,5,");
  EXPECT_EQ(lines[2].substr(0, 31), "10,5,50,-10,0.25,-4,0.05,ok,,5,");
  EXPECT_EQ(csv.find('\r'), std::string::npos);

  const Outcome toStdout = Run({"U2=-5,-10"});
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out, csv);

  for (const auto& args : {std::vector<std::string>{"U2=-5,-10", "-o", "-"}, std::vector<std::string>{"-o-", "U2=-5,-10"}}) {
    const Outcome dash = Run(args);  // "-" is standard output, as in rollcoater-cli
    EXPECT_EQ(dash.status, 0) << args[0];
    EXPECT_EQ(dash.out, csv) << args[0];
    EXPECT_FALSE(fs::exists(dir / "-")) << args[0];
  }
}

// A sweep that names n has its column after Mu, varying fastest; its rows are
// the power-law runs, and n = 1 the Newtonian one.
TEST_F(SweepTool, FlowIndexColumnOnlyWhenNamed) {
  const Outcome o = Run({"n=0.6,1,2.5", "U2=-5,-10"});
  EXPECT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0] + "\n", Header.substr(0, 20) + ",n" + Header.substr(20));
  EXPECT_EQ(lines[1].substr(0, 32), "10,5,50,-5,0.25,-4,0.05,0.6,ok,,");
  EXPECT_EQ(lines[3], "10,5,50,-5,0.25,-4,0.05,2.5,input,Flow behaviour index n must be between 0.2 and 2 !,,,,,,,,,,,,,,");
  const Outcome newtonian = Run({"U2=-5,-10"});
  // The rows of n = 1 are the rows of a sweep without n, with the column added.
  const std::vector<std::string> plain = Lines(newtonian.out);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(lines[2], plain[1].substr(0, 24) + "1," + plain[1].substr(24));
  EXPECT_EQ(lines[5], plain[2].substr(0, 25) + "1," + plain[2].substr(25));
}

// Mu = 0 or below is no liquid. K = 0 fails every power-law row as it fails the
// Newtonian one; K < 0 negates the pressures, which sends the film-split search
// astray for every n alike, so next to n = 1 it fails as n = 1 does.
TEST_F(SweepTool, PowerLawRowsWithoutViscosityFailAsTheNewtonianOnes) {
  const std::string n[] = {"0.5", "0.999999", "1"};
  const Outcome o = Run({"Mu=0,-0.05", "n=" + n[0] + "," + n[1] + "," + n[2]});
  EXPECT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 7u);
  // Row j of Mu's value m, from its status on: the column of n is the 8th.
  auto outcome = [&](int m, int j) {
    const std::string& row = lines[static_cast<std::size_t>(1 + 3 * m + j)];
    const std::string start = "," + n[j] + ",";
    EXPECT_NE(row.find(start), std::string::npos) << row;
    return row.substr(row.find(start) + start.size());
  };
  for (int j = 0; j < 3; ++j)
    EXPECT_EQ(outcome(0, j), "float-error,Floating-point division by zero: the flow field failed at x = -4.00 cm,,,,,,,,,,,,,,");
  EXPECT_EQ(outcome(1, 1), outcome(1, 2));
  EXPECT_EQ(outcome(1, 0).rfind("ok,", 0), std::string::npos);
}

TEST_F(SweepTool, OutputIsTheSameForAnyNumberOfThreads) {
  const std::vector<std::string> plan = {"R2=5,100", "U2=0,-10,-49", "X2=-0.001,-0.017,-0.5,-1,-2,-3,-4,-5,-6,-65", "Mu=0.05,0.5"};
  std::vector<std::string> args = plan;
  args.insert(args.end(), {"-j", "1"});
  const Outcome one = Run(args);
  args.back() = "8";
  const Outcome eight = Run(args);
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(eight.status, 0);
  EXPECT_EQ(Lines(one.out).size(), 1u + 2 * 3 * 10 * 2);
  EXPECT_EQ(one.out, eight.out);
  for (const char* status : {",ok,", ",input,", ",split-not-found,", ",range-too-long,", ",float-error,"})
    EXPECT_NE(one.out.find(status), std::string::npos) << status;
}

// An overflowing design quantity and pressures that underflow are float
// errors of their rows, never ok rows with inf or a result the search guessed.
TEST_F(SweepTool, OverflowAndUnderflowAreFloatErrors) {
  struct Row {
    std::vector<std::string> args;
    std::string row;
  } rows[] = {
      {{"U1=1e12", "H0=100", "Mu=2.757572739279284e+299"},
       "10,5,1e+12,-10,100,-4,2.757572739279284e+299,float-error,"
       "Floating-point overflow: the largest shear stress on roll 1,,,,,,,,,,,,,,\n"},
      {{"Mu=5e-324", "n=0.6"},
       "10,5,50,-10,0.25,-4,5e-324,0.6,float-error,Floating-point underflow: the pressures underflow at the trial "
       "X1 = 0.60 cm: the viscosity is too small for the inputs,,,,,,,,,,,,,,\n"},
  };
  for (const Row& r : rows) {
    const Outcome o = Run(r.args);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.substr(o.out.find('\n') + 1), r.row);
  }
}

// More workers than four per hardware thread only switch between themselves:
// the tool runs four per hardware thread and says so once.
TEST_F(SweepTool, ThreadsBeyondFourPerHardwareThreadAreCapped) {
  const unsigned most = rollcoater::MostSweepThreads();
  const Outcome capped = Run({"U2=-5,-10", "-j", "1024"});
  EXPECT_EQ(capped.status, 0);
  EXPECT_EQ(capped.err, "rollcoater-sweep: -j 1024: running " + std::to_string(most) +
                            " workers, four per hardware thread\n");
  EXPECT_EQ(capped.out, Run({"U2=-5,-10", "-j", "1"}).out);
  EXPECT_EQ(Run({"U2=-5,-10", "-j", std::to_string(most)}).err, "");
  EXPECT_EQ(rollcoater::SweepThreads(1024), most);
  EXPECT_EQ(rollcoater::SweepThreads(most), most);
}

TEST_F(SweepTool, OutputThatCannotBeWrittenIsStatus3) {
  const Outcome pipe = Run({"U2=-5,-10"}, TStdout::ClosedPipe);
  EXPECT_EQ(pipe.status, 3);
  EXPECT_EQ(pipe.err.substr(0, 7), "error: ") << pipe.err;
  EXPECT_NE(pipe.err.find("standard output"), std::string::npos) << pipe.err;

  const Outcome folder = Run({"-o", "no/such/folder/w.csv"});
  EXPECT_EQ(folder.status, 3);
  EXPECT_EQ(folder.err.substr(0, 7), "error: ") << folder.err;

  // A device is no output file: refused, and left as it was.
  const Outcome device = Run({"-o", "/dev/full"});
  EXPECT_EQ(device.status, 3);
  EXPECT_EQ(device.err, "error: cannot write /dev/full: not a regular file (a device, a FIFO or a socket)\n");

  // A file-size limit cuts no row: status 3, EFBIG named, the old file kept.
  std::ofstream(dir / "w.csv") << "old";
  const Outcome limited = Run({"X2=-1:-4/2000", "-o", "w.csv"}, TStdout::File, 4096);
  EXPECT_EQ(limited.status, 3);
  EXPECT_EQ(limited.err, "error: cannot write w.csv: File too large\n");
  EXPECT_EQ(ReadFile(dir / "w.csv"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  const rollcoater::TSmallFileSystem small(dir / "small", 16 << 10);
  if (!small.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string csv = (small.Path() / "w.csv").string();
  std::ofstream(csv) << "old";
  const Outcome full = Run({"X2=-1:-4/2000", "-o", csv});
  EXPECT_EQ(full.status, 3);
  EXPECT_EQ(full.err, "error: cannot write " + csv + ": No space left on device\n");
  EXPECT_EQ(ReadFile(csv), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(small.Path()), fs::directory_iterator()), 1);
}

// The size of the temporary file beside `dir`/long.csv; -1 when there is none.
std::intmax_t TemporarySize(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with(".long.csv.")) return static_cast<std::intmax_t>(e.file_size());
  return -1;
}

// Starts a sweep of a million cases into `dir`/long.csv and waits until its
// temporary file holds rows.
pid_t StartLongSweep(const fs::path& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open((dir / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    ExecSweep({"X2=-1:-4/1000000", "-j", "2", "-o", (dir / "long.csv").string()});
  }
  const auto start = std::chrono::steady_clock::now();
  while (TemporarySize(dir) <= 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return pid;
}

// The rows so far take the target's place.
TEST_F(SweepTool, CtrlCLeavesWholeRowsAndStatus130) {
  const fs::path csv = dir / "long.csv";
  const pid_t pid = StartLongSweep(dir);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto interrupted = std::chrono::steady_clock::now();
  kill(pid, SIGINT);
  EXPECT_EQ(ExitStatus(pid), 130);
  EXPECT_LT(std::chrono::steady_clock::now() - interrupted, std::chrono::seconds(5));
  EXPECT_EQ(ReadFile(dir / ".stderr"), "");

  const std::string text = ReadFile(csv);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_LT(lines.size(), 1000001u);
  EXPECT_EQ(lines[0] + "\n", Header);
  rollcoater::TSweepPlan plan;
  plan.SetFromArgument("X2=-1:-4/1000000");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 22) << i;
    ASSERT_EQ(lines[i].substr(0, lines[i].find(",0.05,")), "10,5,50,-10,0.25," + [&] {
      char buf[32];
      return std::string(buf, std::to_chars(buf, buf + 32, plan.Case(i - 1)[5]).ptr);
    }()) << i;
  }
}

// Two Ctrl+C end the tool at once: no temporary file stays behind, and the
// target, if the first one let the rows be put in place, holds whole rows.
TEST_F(SweepTool, ASecondCtrlCLeavesNoTemporaryFile) {
  const fs::path csv = dir / "long.csv";
  const pid_t pid = StartLongSweep(dir);
  kill(pid, SIGINT);
  kill(pid, SIGINT);
  const int status = ExitStatus(pid);
  EXPECT_TRUE(status == -1 || status == 130) << status;
  EXPECT_EQ(TemporarySize(dir), -1);
  if (fs::exists(csv)) {
    EXPECT_EQ(ReadFile(csv).back(), '\n');
  }
}

// Runs the tool with stderr on a terminal; returns what the terminal showed.
std::string TerminalText(const std::vector<std::string>& args, const fs::path& csv, int& status) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    dup2(open(csv.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    ExecSweep(args);
  }
  std::string shown;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      shown.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the tool has closed the terminal
    }
  }
  status = ExitStatus(pid);
  close(master);
  return shown;
}

TEST_F(SweepTool, ProgressLineOnATerminalOnly) {
  const std::vector<std::string> plan = {"X2=-1:-4/8000", "-j", "1"};
  int status = -1;
  const std::string shown = TerminalText(plan, dir / "a.csv", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(shown.find("/8000 cases, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" cases/s, "), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(0, 1), "\r");
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.substr(shown.size() - 4), "\r\x1b[K");  // cleared at the end

  std::vector<std::string> quiet = plan;
  quiet.push_back("--quiet");
  EXPECT_EQ(TerminalText(quiet, dir / "b.csv", status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(dir / "a.csv"), ReadFile(dir / "b.csv"));
}

// What an array job of M tasks writes: part 1 with the header, the others without.
TEST_F(SweepTool, PartsJoinedInOrderAreTheWholeOutput) {
  struct Sweep {
    std::vector<std::string> args;
    std::vector<unsigned> parts;
  } sweeps[] = {
      {{"U2=-5,-10,-20", "X2=-0.001,-2,-4,-65", "-j", "2"}, {1, 2, 5, 12, 13, 40}},  // 12 cases, some failing
      {{"--target", "Hr=0.12", "--vary", "U2=-35:-1", "U1=30,40,50", "-j", "2"}, {2, 3, 4}},
  };
  for (const Sweep& sw : sweeps) {
    const Outcome whole = Run(sw.args);
    ASSERT_EQ(whole.status, 0) << whole.err;
    for (const unsigned m : sw.parts) {
      std::string joined;
      for (unsigned k = 1; k <= m; ++k) {
        std::vector<std::string> args = sw.args;
        args.insert(args.end(), {"--part", std::to_string(k) + "/" + std::to_string(m)});
        if (k > 1) args.push_back("--no-header");
        const Outcome part = Run(args);
        EXPECT_EQ(part.status, 0) << part.err;
        EXPECT_EQ(part.err, "");
        joined += part.out;
      }
      EXPECT_EQ(joined, whole.out) << m << " parts of " << sw.args[0];
    }
  }
  const Outcome empty = Run({"U2=-5,-10", "--part", "3/3", "--no-header"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(Run({"U2=-5,-10", "--part", "3/3"}).out, Header);
}

TEST_F(SweepTool, TargetRowsAreTheFoundCasesOrNoTarget) {
  const Outcome o = Run({"--target", "Hr=0.12", "--vary", "U2=-35:-1", "U1=30,50", "-j", "2"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 3u) << o.out;
  EXPECT_EQ(lines[1].rfind("10,5,30,,0.25,-4,0.05,no-target,\"No U2 in [-35, -1] can be tested for Hr = 0.12:", 0), 0u)
      << lines[1];
  EXPECT_EQ(lines[2].rfind("10,5,50,-13.14821837579", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find(",ok,,"), std::string::npos) << lines[2];

  const Outcome plain = Run({"U1=50", "U2=" + lines[2].substr(8, lines[2].find(",0.25") - 8)});
  EXPECT_EQ(Lines(plain.out).at(1), lines[2]);  // the found case as a plain sweep writes it

  const Outcome help = Run({"--help"});
  EXPECT_NE(help.out.find("--target QTY=VALUE --vary NAME=LO:HI"), std::string::npos);
  const Outcome usage = Run({"--target", "Hr=0.12"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("--target needs --vary NAME=LO:HI"), std::string::npos) << usage.err;
}

// The answer asked for is in the table: a target sweep that varies n shows n,
// though n is a column only of the sweeps that name it.
TEST_F(SweepTool, ATargetSweepOverTheFlowIndexShowsIt) {
  const Outcome o = Run({"--target", "Hr=0.125", "--vary", "n=0.5:1.5"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 28), "R1,R2,U1,U2,H0,X2,Mu,n,statu");
  EXPECT_EQ(lines[1].substr(0, 27), "10,5,50,-10,0.25,-4,0.05,1.") << lines[1];
  EXPECT_NE(lines[1].find(",ok,,"), std::string::npos) << lines[1];
}

}  // namespace
