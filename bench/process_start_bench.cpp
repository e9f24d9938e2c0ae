// The cost of one rollcoater-cli process on the default case against the cost
// of starting /bin/true: both spawned alternately, CPU time (user + system)
// of each child read from wait4.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program to its end with standard output and error on /dev/null; its CPU seconds.
double ChildCpuSeconds(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  struct rusage use {};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(args[0] + " failed");
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// One iteration: /bin/true, then the command-line tool on the default case
// writing its results file. The time is the tool's CPU time; the counters give
// both means and their ratio.
void ProcessStart(benchmark::State& state) {
  char folder[] = "/tmp/rollcoater-start-XXXXXX";
  if (::mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp");
  const std::string file = std::string(folder) + "/result.txt";
  const std::vector<std::string> cli = {ROLLCOATER_CLI, "10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05", file};
  double trueCpu = 0, cliCpu = 0;
  for (auto _ : state) {
    trueCpu += ChildCpuSeconds({"/bin/true"});
    const double c = ChildCpuSeconds(cli);
    cliCpu += c;
    state.SetIterationTime(c);
  }
  ::unlink(file.c_str());
  ::rmdir(folder);
  const double n = static_cast<double>(state.iterations());
  state.counters["true_cpu_us"] = trueCpu / n * 1e6;
  state.counters["cli_cpu_us"] = cliCpu / n * 1e6;
  state.counters["cli_over_true"] = trueCpu > 0 ? cliCpu / trueCpu : 0;
}
BENCHMARK(ProcessStart)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
