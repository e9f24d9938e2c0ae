/*
 * Runs a sweep from the command line: the arguments become a plan and options, RunSweep hands back
 * one row per case, and each row is appended as CSV to a buffer that goes out in blocks. Two
 * globals link this path to the Ctrl+C handler: a stop flag that RunSweep is given, and the path
 * of the temporary output file. An output file must be closed explicitly after the last row, since
 * only that commits it. Errors become a message on standard error and an exit status.
 */
#include "cli/sweep_main.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/sweep.h"
#include "cli/input_help.h"
#include "cli/sweep_csv.h"
#include "model/inputs.h"
#include "model/run_error.h"
#include "platform/process.h"
#include "report/number_text.h"
#include "report/output_file.h"
#include "report/posix_file.h"
#include "rollcoater_version.h"

namespace rollcoater {
namespace {

// The first line doubles as the short reminder after a usage error, so it must stay a synopsis
// that ends in a line break.
constexpr std::string_view UsageHead =
    "usage: rollcoater-sweep [NAME=VALUES ...] [--target QTY=VALUE --vary NAME=LO:HI]\n"
    "                        [--part K/M] [--no-header] [-o FILE] [-j N] [--quiet]\n"
    "\n"
    "Runs every combination of the given input values as rollcoater-cli runs one\n"
    "case (without a results file) and writes one CSV row per case.\n";
constexpr std::string_view UsageOptions =
    "  VALUES    V  or  V1,V2,...  or  START:STOP:STEP  or  START:STOP/COUNT\n"
    "            (numbers always with \".\" as the decimal mark)\n"
    "  --part K/M  only the K-th of M contiguous parts of the cases (1 <= K <= M;\n"
    "            their sizes differ by one at most, a part may be empty)\n"
    "  --no-header  no header line: part 1 with it, then parts 2..M without,\n"
    "            joined in order, are the whole sweep's output byte for byte\n"
    "  -o FILE   write the CSV to FILE; without -o or with \"-\", to standard output\n"
    "  -j N      worker threads (default: one per hardware thread; at most four\n"
    "            per hardware thread)\n"
    "  --quiet   no progress line on the terminal\n"
    "  --version the program's version\n"
    "  --target QTY=VALUE --vary NAME=LO:HI\n"
    "            solve each case for the NAME in [LO, HI] that gives QTY = VALUE\n"
    "            and write the row of the found case (status no-target and the\n";
// Then "reason when there is none); QTY is ..., NAME is\n ... and is not given ...".
constexpr std::string_view UsageEnd =
    "The cases run in the order R1, R2, U1, U2, H0, X2, Mu (, n) with the last\n"
    "varying fastest, at most 100000000 of them; the rows come out in that order.\n"
    "Example: rollcoater-sweep X2=-8:-1:0.5 U2=-5,-10,-20 -o window.csv\n"
    "Exit status: 0 every row written, 2 usage, 3 the output cannot be written,\n"
    "130 stopped by Ctrl+C.\n";

// The inputs a sweep takes and their defaults, from the table of inputs.
std::string Usage() {
  std::string names, defaults;
  for (int i = 0; i < RequiredInputCount; ++i) {
    const TInputInfo& in = Inputs[static_cast<std::size_t>(i)];
    names += (i > 0 ? " " : "") + std::string(in.Name);
    defaults += (i > 0 ? ", " : "") + std::string(in.InitialText);
  }
  return std::string(UsageHead) + "  NAME      " + names + "; a name not given keeps the window's value\n" +
         "            (" + defaults + "):\n" + InputHelpLines("            ") +
         "            or n, the " + std::string(Inputs[InputIndex("n")].Description) + ",\n" +
         "            " + FlowIndexRangeText() + ", default 1 (Mu is then its consistency K), a column\n" +
         "            after Mu only when given or varied\n" +
         std::string(UsageOptions) +
         "            reason when there is none); QTY is " + TargetQuantityNames(" ") + ", NAME is\n" +
         "            " + VariedInputNames(" ") + " and is not given as NAME=VALUES as well\n" + std::string(UsageEnd);
}

// The message in ThreadCount spells this number out, so the two have to change together.
constexpr unsigned MaxThreads = 1024;

// Set by the interrupt handler, handed to RunSweep as its stop flag, and read at the end to choose
// exit status 130. It is never reset, so one process can do only one interruptible sweep.
std::atomic<bool> Interrupted{false};

bool OnInterrupt();

void AppendInteger(std::string& out, std::uint64_t n) {
  // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its error
  // code needs no check.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

// Everything goes out through write(2), so that each failure is seen; a
// signal that interrupts a write does not cut a row.
void WriteAll(const TFileDescriptor& fd, std::string_view text, const std::string& name) {
  if (const int err = fd.WriteAll(text); err != 0) throw TWriteError("cannot write " + name + ": " + std::strerror(err));
}

constexpr int StandardOutputFd = 1, StandardErrorFd = 2;
const TFileDescriptor StandardOutput(StandardOutputFd, false);
const TFileDescriptor StandardError(StandardErrorFd, false);

// The temporary file of the output, for the handler of a second Ctrl+C.
std::atomic<const char*> TemporaryOutput{nullptr};

// Whole rows, written when a good block has gathered: to standard output, or
// to a file that takes the target's place only when all went well.
class TCsvOutput {
public:
  // An empty name selects standard output and leaves file_ unset; Flush and Close choose their way
  // by that.
  explicit TCsvOutput(const std::string& file) : name_(file.empty() ? "standard output" : file) {
    if (file.empty()) return;
    file_.emplace(file);
    // The handler gets a bare pointer, so it has to be withdrawn before file_ goes away.
    TemporaryOutput.store(file_->TemporaryPath().c_str());
  }
  // This body runs before the members are destroyed, so the handler loses the path before file_ is
  // gone, also when an exception leaves the sweep early.
  ~TCsvOutput() { TemporaryOutput.store(nullptr); }

  std::string& Buffer() { return buffer_; }
  void RowDone() {
    // The limit is 65536 bytes. It is tested only after a complete row, so a block ends at a row's
    // end and may exceed the limit by part of that row.
    if (buffer_.size() >= 1 << 16) Flush();
  }
  void Flush() {
    if (file_) {
      file_->Write(buffer_);
    } else {
      WriteAll(StandardOutput, buffer_, name_);
    }
    buffer_.clear();
  }
  // Writes what is left in the buffer, then commits the file. If Flush throws, Commit is not
  // reached and the target is not replaced.
  void Close() {
    Flush();
    if (!file_) return;
    // Withdrawn before Commit, so that a second Ctrl+C arriving after this finds no path to remove
    // while the file takes its final place.
    TemporaryOutput.store(nullptr);
    file_->Commit();
  }

private:
  std::string name_;
  std::optional<TOutputFile> file_;
  std::string buffer_;
};

// The first Ctrl+C asks the workers to stop; a second one ends the program at
// once, without the temporary output file.
bool OnInterrupt() {
  // exchange returns the former value: the first call sees false and returns true, leaving the
  // workers to stop by themselves. A later call sees true, removes the temporary file if one is
  // registered, and returns false.
  if (!Interrupted.exchange(true)) return true;
  if (const char* temporary = TemporaryOutput.load()) RemoveFile(temporary);
  return false;
}

// "1234/10000 cases, 5678 cases/s, 0:02 left" on stderr, a few times a second.
class TProgressLine {
public:
  TProgressLine(bool shown, std::uint64_t total) : shown_(shown), total_(total) {}
  void Update(std::uint64_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // lastDrawn_ starts equal to start_, so nothing is drawn in the first quarter of a second and
    // a very short sweep shows no progress at all.
    if (now - lastDrawn_ < std::chrono::milliseconds(250)) return;
    lastDrawn_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string line = "\r";
    AppendInteger(line, done);
    line += '/';
    AppendInteger(line, total_);
    line += " cases";
    if (done > 0 && seconds > 0) {
      const double rate = static_cast<double>(done) / seconds;
      // The mean rate since the start gives the time left, rounded to whole seconds: 2000 of 10000
      // cases after 4 s make 500 cases/s, and 8000 / 500 = 16 prints as "0:16 left". done must not
      // exceed total_, because the unsigned difference would wrap.
      const auto left = static_cast<std::uint64_t>(static_cast<double>(total_ - done) / rate + 0.5);
      line += ", ";
      AppendInteger(line, static_cast<std::uint64_t>(rate + 0.5));
      line += " cases/s, ";
      AppendInteger(line, left / 60);
      // Seconds below ten get a leading zero, so 125 s reads "2:05".
      line += left % 60 < 10 ? ":0" : ":";
      AppendInteger(line, left % 60);
      line += " left";
    }
    // Erases to the end of the terminal line; otherwise a shorter text would leave the tail of the
    // longer one before it.
    line += "\x1b[K";
    Write(line);
    drawn_ = true;
  }
  void Clear() {
    // Without a drawn line nothing is written, which keeps escape sequences out of a standard
    // error that is not a terminal.
    if (drawn_) Write("\r\x1b[K");
    drawn_ = false;
  }

private:
  static void Write(std::string_view text) {
    try {
      WriteAll(StandardError, text, "standard error");
    } catch (const TWriteError&) {
      // The progress line is a courtesy; the rows are what counts.
    }
  }
  bool shown_;
  bool drawn_ = false;
  std::uint64_t total_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDrawn_ = start_;
};

unsigned ThreadCount(std::string_view text) {
  unsigned n = 0;
  const char* const end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  // from_chars stops at the first character it cannot use, so "4x" is refused by ptr != end. A
  // sign or a leading blank fails the conversion, and a number too large for unsigned sets ec.
  if (text.empty() || ec != std::errc() || ptr != end || n < 1 || n > MaxThreads)
    throw TSweepUsageError("-j '" + std::string(text) + "': the number of threads must be from 1 to 1024");
  return n;
}

double TargetNumber(std::string_view option, std::string_view text) {
  const std::optional<double> v = ParseNumber(text, '.');
  if (!v) throw TSweepUsageError(std::string(option) + ": '" + std::string(text) + "' is not a number");
  return *v;
}

// "QTY=VALUE" into `t`.
void ReadTarget(std::string_view text, TSweepTarget& t) {
  const std::size_t eq = text.find('=');
  // Without "=" eq is npos and substr takes the whole text; that is harmless, as the next test
  // refuses it before anything is stored in t.
  const auto q = ParseTargetQuantity(text.substr(0, eq));
  if (eq == std::string_view::npos || !q)
    throw TSweepUsageError("--target '" + std::string(text) + "': QTY=VALUE with QTY one of " +
                           TargetQuantityNames(" "));
  t.Quantity = *q;
  t.Value = TargetNumber("--target", text.substr(eq + 1));
}

// "NAME=LO:HI" into `t`.
void ReadVary(std::string_view text, TSweepTarget& t) {
  const std::size_t eq = text.find('=');
  // The colon is looked for only after the "=". In "X2=-8:-1" eq is 2 and colon is 5, so Lo is
  // read from the two characters "-8" and Hi from "-1".
  const std::size_t colon = text.find(':', eq == std::string_view::npos ? 0 : eq);
  const auto v = ParseVariedInput(text.substr(0, eq));
  if (eq == std::string_view::npos || colon == std::string_view::npos || !v)
    throw TSweepUsageError("--vary '" + std::string(text) + "': NAME=LO:HI with NAME one of " +
                           VariedInputNames(" "));
  t.Vary = *v;
  t.Lo = TargetNumber("--vary", text.substr(eq + 1, colon - eq - 1));
  t.Hi = TargetNumber("--vary", text.substr(colon + 1));
}

// "-o", "--vary": never the value of another option. "-" and "-3" are values.
bool IsOption(std::string_view text) {
  return text.size() > 1 && text[0] == '-' && (text[1] == '-' || (text[1] >= 'a' && text[1] <= 'z') ||
                                               (text[1] >= 'A' && text[1] <= 'Z'));
}

void WriteError(std::string_view text) {
  try {
    WriteAll(StandardError, text, "standard error");
  } catch (const TWriteError&) {
    // Nowhere left to tell it; the exit status still does.
  }
}

}  // namespace

// Works in two steps, because the arguments may come in any order. The loop fills the plan and the
// simple options but keeps --target, --vary and --part as text; these are read afterwards, when
// their partners and the full plan are known.
TSweepArguments ParseSweepArguments(const std::vector<std::string>& args) {
  TSweepArguments a;
  bool outputGiven = false, threadsGiven = false;
  std::optional<std::string> target, vary, part;
  std::vector<std::string_view> names;  // of the NAME=VALUES arguments
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Takes the value attached to the option ("-j8" gives "8") or else the next argument,
    // advancing i so that the loop does not read it again. The long options are matched whole, so
    // theirs is always the next argument.
    auto value = [&](std::string_view option) -> std::string {
      if (arg.size() > option.size()) return std::string(arg.substr(option.size()));  // -jN, -oFILE
      if (i + 1 >= args.size()) throw TSweepUsageError(std::string(option) + " needs a value");
      if (IsOption(args[i + 1]))
        throw TSweepUsageError(std::string(option) + " needs a value, not the option '" + args[i + 1] + "'");
      return args[++i];
    };
    if (arg == "--help") {
      a.Help = true;
    } else if (arg == "--quiet") {
      a.Quiet = true;
    } else if (arg == "--no-header") {
      a.NoHeader = true;
    } else if (arg.starts_with("-o")) {
      // This branch comes before the one for NAME=VALUES, so "-oa=b.csv" names the file a=b.csv.
      if (outputGiven) throw TSweepUsageError("-o given twice");
      outputGiven = true;
      a.Output = value("-o");
      // Refused because an empty Output means standard output from here on; an empty shell
      // variable would otherwise send the rows there unnoticed.
      if (a.Output.empty()) throw TSweepUsageError("-o needs a file name");
      if (a.Output == "-") a.Output.clear();  // standard output, as rollcoater-cli takes "-"
    } else if (arg.starts_with("-j")) {
      if (threadsGiven) throw TSweepUsageError("-j given twice");
      threadsGiven = true;
      a.Threads = ThreadCount(value("-j"));
    } else if (arg == "--target" || arg == "--vary" || arg == "--part") {
      std::optional<std::string>& slot = arg == "--target" ? target : arg == "--vary" ? vary : part;
      if (slot) throw TSweepUsageError(std::string(arg) + " given twice");
      slot = value(arg);
    } else if (arg.find('=') != std::string_view::npos) {
      a.Plan.SetFromArgument(arg);
      // These are views into args, which outlives them.
      names.push_back(arg.substr(0, arg.find('=')));
    } else {
      throw TSweepUsageError("'" + std::string(arg) + "': neither NAME=VALUES nor an option");
    }
  }
  // Each of the two is meaningless alone, so they must be both present or both absent.
  if (target.has_value() != vary.has_value())
    throw TSweepUsageError(target ? "--target needs --vary NAME=LO:HI" : "--vary needs --target QTY=VALUE");
  if (target) {
    TSweepTarget t;
    ReadTarget(*target, t);
    ReadVary(*vary, t);
    const std::string_view varied = VariedInputName(t.Vary);
    // With --vary X2=-8:-1 an argument X2=-4 is refused, since the solve itself chooses X2 for
    // each case.
    if (std::find(names.begin(), names.end(), varied) != names.end())
      throw TSweepUsageError(std::string(varied) + " is varied by --vary; it cannot take values of its own");
    a.Target = t;
  }
  if (part) {
    try {
      // Done last, when all NAME=VALUES are in the plan, so that the part is taken from the
      // complete set of cases.
      a.Plan.SelectPart(ParseSweepPart(*part));
    } catch (const TSweepUsageError& e) {
      throw TSweepUsageError(std::string("--part ") + e.what());
    }
  }
  return a;
}

int SweepMain(int argc, const char* const* argv) {
  ReportWriteFailuresAsErrors();  // a closed pipe shows as a failed write
  bool help = false;
  // --help anywhere wins and is looked for before parsing, so it works beside arguments that would
  // be refused; --version counts only when it stands alone.
  for (int i = 1; i < argc; ++i) help = help || std::string_view(argv[i]) == "--help";
  const bool version = !help && argc == 2 && std::string_view(argv[1]) == "--version";
  if (help || version) {
    try {
      WriteAll(StandardOutput, help ? Usage() : "rollcoater-sweep " + std::string(Version) + "\n",
               "standard output");
    } catch (const TWriteError& e) {
      WriteError(std::string("error: ") + e.what() + "\n");
      return 3;
    }
    return 0;
  }
  TSweepArguments a;
  try {
    a = ParseSweepArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const TSweepUsageError& e) {
    WriteError(std::string("rollcoater-sweep: ") + e.what() + "\n" + std::string(UsageHead.substr(0, UsageHead.find('\n') + 1)) +
               "Try 'rollcoater-sweep --help' for more.\n");
    return 2;
  }

  // Ctrl+C asks the workers to stop; a second one ends the program at once.
  // A shell that started the tool with Ctrl+C ignored keeps it ignored.
  HandleInterrupts(OnInterrupt);

  // Only tells the user; a.Threads is passed on to RunSweep unchanged.
  if (a.Threads > MostSweepThreads()) {
    std::string note = "rollcoater-sweep: -j ";
    AppendInteger(note, a.Threads);
    note += ": running ";
    AppendInteger(note, MostSweepThreads());
    note += " workers, four per hardware thread\n";
    WriteError(note);
  }

  TProgressLine progress(!a.Quiet && IsProgressTerminal(StandardErrorFd), a.Plan.CaseCount());
  try {
    // Created inside the try block, so that a failure to open the output can be reported as status
    // 3, and destroyed before the handler below runs.
    TCsvOutput out(a.Output);
    const TShownInputs shown = a.Shown();
    // The header only enters the buffer here and goes out with the first block, or in Close when
    // the sweep has few rows.
    if (!a.NoHeader) out.Buffer() = SweepCsvHeader(shown);
    TSweepOptions options;
    options.Threads = a.Threads;
    options.Stop = &Interrupted;
    options.Progress = [&](std::uint64_t done) { progress.Update(done); };
    options.Target = a.Target;
    RunSweep(
        a.Plan,
        [&](const TSweepRow& row) {
          // The buffer has no lock of its own, so this relies on RunSweep handing over rows one at
          // a time.
          AppendCsvRow(out.Buffer(), row, shown);
          out.RowDone();
        },
        options);
    out.Close();
  } catch (const TRunError& e) {
    // The progress line is erased first, so the message starts on an empty line.
    progress.Clear();
    WriteError(std::string("error: ") + e.what() + "\n");
    return 3;
  }
  progress.Clear();
  // Reached only after Close has succeeded, so status 130 still means that the rows handed over
  // before the stop were written and an output file was committed.
  return Interrupted.load() ? 130 : 0;
}

}  // namespace rollcoater
