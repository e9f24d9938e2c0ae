#include "cli/cli_main.h"

#include <exception>
#include <ostream>
#include <string_view>

#include "app/run_control.h"
#include "model/run_error.h"
#include "report/decimal_mark.h"

namespace rollcoater {
namespace {

constexpr std::string_view Usage =
    "usage: rollcoater-cli R1 R2 U1 U2 H0 X2 Mu FILE\n"
    "\n"
    "Calculates the flow in the gap of a reverse roll coater and writes the\n"
    "results file FILE (relative to the current folder).\n"
    "  R1, R2  roll radii (cm)           U1, U2  roll surface speeds (cm/s)\n"
    "  H0      minimum gap (cm)          X2      inlet stagnation point (cm)\n"
    "  Mu      viscosity (Pa.s)\n"
    "Numbers use the decimal separator of the user's locale (LC_NUMERIC).\n"
    "Example: rollcoater-cli 10.0 5.0 50.0 -10.0 0.25 -4.0 0.05 result.txt\n"
    "Exit status: 0 finished, 1 a message, 2 usage, 3 an error ended the run.\n";

// Messages go to stderr one per line; the finish dialog's text to stdout.
class TConsoleServices final : public TRunServices {
public:
  TConsoleServices(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  void ShowMessageBox(std::string_view text) override {
    err_ << text << '\n';
    messageShown_ = true;
  }
  void ShowFinishDialog() override { out_ << "Calculation is successfully finished !\n"; }
  void RefreshFileList() override {}
  bool MessageShown() const { return messageShown_; }

private:
  std::ostream& out_;
  std::ostream& err_;
  bool messageShown_ = false;
};

}  // namespace

int CliMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    out << Usage;
    return 0;
  }
  if (argc != 9) {
    err << Usage;
    return 2;
  }
  ReloadDecimalMark();
  TFieldTexts fields;
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = argv[i + 1];
  TConsoleServices services(out, err);
  try {
    RunCase(fields, argv[8], services);
  } catch (const std::exception& e) {
    err << "error: " << PrintableText(e.what()) << '\n';
    return 3;
  }
  return services.MessageShown() ? 1 : 0;
}

}  // namespace rollcoater
