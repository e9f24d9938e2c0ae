#include "cli/cli_main.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_control.h"
#include "cli/input_help.h"
#include "model/inputs.h"
#include "model/run_error.h"
#include "report/decimal_mark.h"
#include "report/results_file.h"
#include "rollcoater_version.h"

namespace rollcoater {
namespace {

// The required inputs' names or initial texts, each followed by a blank.
std::string InputWords(std::string_view TInputInfo::*word) {
  std::string s;
  for (int i = 0; i < RequiredInputCount; ++i) (s += Inputs[static_cast<std::size_t>(i)].*word) += ' ';
  return s;
}

constexpr std::string_view UsageBody =
    "\n"
    "Calculates the flow in the gap of a reverse roll coater and writes the\n"
    "results file FILE (relative to the current folder; \"-\" for standard output).\n";
constexpr std::string_view UsageEnd =
    "Exit status: 0 finished, 1 a message, 2 usage, 3 an error ended the run.\n"
    "  --help     this text          --version  the program's version\n";

constexpr std::string_view FlowIndexOption = "--flow-index";

std::string Usage() {
  return "usage: rollcoater-cli " + InputWords(&TInputInfo::Name) + "FILE\n" + "       rollcoater-cli " +
         std::string(FlowIndexOption) + " N " + InputWords(&TInputInfo::Name) + "FILE\n" + std::string(UsageBody) +
         InputHelpLines("  ") + "  " + std::string(FlowIndexOption) + " N  n = N, before or after the others: the\n" +
         "                  " + std::string(Inputs[InputIndex("n")].Description) + ",\n" +
         "                  " + FlowIndexRangeText() +
         "; tau = K |du/dy|^(n-1) du/dy, Mu is then its\n"
         "                  consistency K (Pa.s^n). Default 1.\n"
         "Numbers use the decimal separator of the user's locale (LC_NUMERIC).\n" +
         "Example: rollcoater-cli " + InputWords(&TInputInfo::InitialText) + "result.txt\n" + std::string(UsageEnd);
}

// A stream flushed after every text, so that a failed write is seen at once
// together with the errno that says why.
class TOutput {
public:
  explicit TOutput(std::ostream& out) : out_(out) {}
  bool Put(std::string_view text) {
    if (!out_) return false;
    errno = 0;
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out_.flush() && err_ == 0) err_ = errno;
    return static_cast<bool>(out_);
  }
  bool Ok() { return Put({}); }
  // ": No space left on device", or nothing when the cause is not known.
  std::string Cause() const { return err_ != 0 ? std::string(": ") + std::strerror(err_) : std::string(); }

private:
  std::ostream& out_;
  int err_ = 0;
};

// Messages go to stderr one per line; the finish dialog's text to `finish`
// (stdout, or stderr when the results themselves go to stdout).
class TConsoleServices final : public TRunServices {
public:
  TConsoleServices(TOutput& finish, std::ostream& err) : out_(finish), err_(err) {}
  void ShowMessageBox(std::string_view text) override {
    err_ << text << '\n';
    messageShown_ = true;
  }
  void ShowFinishDialog() override { out_.Put("Calculation is successfully finished !\n"); }
  void RefreshFileList() override {}
  bool MessageShown() const { return messageShown_; }

private:
  TOutput& out_;
  std::ostream& err_;
  bool messageShown_ = false;
};

// The results file's bytes on standard output, stage by stage; a failed write ends the run.
class TStreamSink final : public TResultsSink {
public:
  explicit TStreamSink(TOutput& out) : out_(out) {}
  bool WriteInputSection(const TCoaterCase& c, char mark) override { return Put(InputSectionText(c, mark)); }
  bool AppendHeader(const TCoaterCase&) override { return Put(ResultsHeaderText()); }
  bool AppendResults(const TCoaterCase&, const TSolutionGrid& g, char mark) override { return Put(ResultsText(g, mark)); }

private:
  bool Put(const std::string& text) {
    if (!out_.Put(text)) throw TWriteError("Writing the results to standard output failed" + out_.Cause());
    return true;
  }
  TOutput& out_;
};

// A stream that could not be written makes the run a failure, whatever it reported.
int Checked(int status, TOutput& out, std::ostream& err) {
  const bool outOk = out.Ok();
  if (!outOk && status != 3) err << "error: writing to standard output failed" << out.Cause() << '\n';  // else said already
  const bool errOk = static_cast<bool>(err.flush());
  return outOk && errOk ? status : 3;
}

}  // namespace

int CliMain(int argc, const char* const* argv, std::ostream& stdOut, std::ostream& err) {
  TOutput out(stdOut), errOut(err);
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    out.Put(Usage());
    return Checked(0, out, err);
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    out.Put("rollcoater-cli " + std::string(Version) + "\n");
    return Checked(0, out, err);
  }
  // The positional texts, and --flow-index N anywhere among them (N is taken
  // as it is, also when it starts with "-").
  std::vector<const char*> positional;
  TOptionalTexts optional;
  std::optional<std::string>& flowIndex = optional[static_cast<std::size_t>(InputIndex("n") - RequiredInputCount)];
  bool usable = true;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != FlowIndexOption) {
      positional.push_back(argv[i]);
    } else if (flowIndex || i + 1 == argc) {
      usable = false;  // given twice, or without its number
    } else {
      flowIndex = argv[++i];
    }
  }
  if (!usable || positional.size() != RequiredInputCount + 1) {
    err << Usage();
    return Checked(2, out, err);
  }
  const char mark = UserDecimalMark();
  TFieldTexts fields;
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = positional[i];
  const char* const fileName = positional[RequiredInputCount];
  const bool toStdout = std::string_view(fileName) == "-";
  TConsoleServices services(toStdout ? errOut : out, err);
  try {
    const auto grid = NewSolutionGrid();
    if (toStdout) {
      TStreamSink sink(out);
      RunCase(fields, fileName, services, mark, *grid, sink, optional);
    } else {
      TResultsFileSink file;
      RunCase(fields, fileName, services, mark, *grid, file, optional);
    }
  } catch (const std::exception& e) {
    err << "error: " << PrintableText(e.what()) << '\n';
    return Checked(3, out, err);
  }
  return Checked(services.MessageShown() ? 1 : 0, out, err);
}

}  // namespace rollcoater
