#pragma once
// The cases of a parameter sweep: a list of values for each of the seven
// inputs, read from NAME=VALUES texts, and the cartesian product of the lists.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/coater_case.h"
#include "model/inputs.h"
#include "model/run_error.h"

namespace rollcoater {

// The inputs of one case, in the order of Inputs.
using TSweepInputs = std::array<double, InputCount>;
// The defaults, for the inputs a sweep does not vary.
inline constexpr TSweepInputs SweepDefaults = [] {
  TSweepInputs d{};
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = Inputs[i].Default;
  return d;
}();

// The inputs a sweep's table has columns for: every required input, an
// optional one (n) only when the sweep gives it values.
using TShownInputs = std::array<bool, InputCount>;
inline constexpr TShownInputs RequiredInputsShown = [] {
  TShownInputs shown{};
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = !Inputs[i].Optional;
  return shown;
}();

// The case of `inputs` (FileName empty), and back.
TCoaterCase SweepCase(const TSweepInputs& inputs);
TSweepInputs SweepInputsOf(const TCoaterCase& c);
inline constexpr std::uint64_t MaxSweepCases = 100'000'000;

// A name, value list or case count a sweep cannot take; the text says which and why.
class TSweepUsageError : public TRunError {
public:
  using TRunError::TRunError;
};

// The values of one input, in order: a list, or a range whose values are
// worked out when asked for (a range may hold up to MaxSweepCases values).
class TSweepValues {
public:
  TSweepValues() = default;                 // no values
  TSweepValues(std::vector<double> list);   // NOLINT: a list is the common form
  // START + i STEP, evaluated in extended precision and stored as a double,
  // for i = 0, 1, ... while it has not passed STOP by more than |STEP| 1e-9.
  // START = STOP is the one value START, whatever STEP. The values are distinct
  // doubles: a STEP below the spacing of doubles at the larger magnitude of
  // START and STOP is a TSweepUsageError.
  static TSweepValues Stepped(double start, double stop, double step);
  // COUNT >= 2 values START + i (STOP - START) / (COUNT - 1), both ends exactly;
  // START = STOP is the one value START, whatever COUNT. A COUNT that would put
  // two values onto one double is a TSweepUsageError.
  static TSweepValues Counted(double start, double stop, std::uint64_t count);

  std::uint64_t size() const { return size_; }
  double operator[](std::uint64_t i) const;

private:
  enum class TKind { List, Step, Count };
  TKind kind_ = TKind::List;
  std::vector<double> list_;
  double start_ = 0, stop_ = 0, step_ = 0;
  std::uint64_t size_ = 0;
};

// The values of one VALUES text: "V", "V1,V2,...", "START:STOP:STEP" or
// "START:STOP/COUNT". Numbers are read as the window reads them, always with
// "." as the decimal mark. Throws TSweepUsageError for a bad VALUES text, no values,
// a range whose values would not all differ or more than MaxSweepCases values.
TSweepValues ParseSweepValues(std::string_view valuesText);

// The K-th of M contiguous parts of a sweep's cases (1 <= K <= M), for
// running one sweep as many jobs whose outputs are joined in order.
struct TSweepPart {
  std::uint64_t K = 1, M = 1;
};

// "K/M" with whole numbers 1 <= K <= M. Throws TSweepUsageError.
TSweepPart ParseSweepPart(std::string_view text);

// The first case and the number of cases of `part` among `total`: the first
// total % M parts hold one case more than the others, so a part may be empty.
struct TSweepRange {
  std::uint64_t First = 0, Count = 0;
};
TSweepRange SweepPartRange(std::uint64_t total, TSweepPart part);

class TSweepPlan {
public:
  TSweepPlan();  // one case: every input at its default

  // Gives input NAME its values. Throws TSweepUsageError for an unknown name,
  // a name given before, no values or more than MaxSweepCases cases in all.
  void Set(std::string_view name, TSweepValues values);
  // "NAME=VALUES"; the error text names the argument.
  void SetFromArgument(std::string_view argument);

  // Keeps only the cases of `part` (K and M as ParseSweepPart checks them):
  // CaseCount() and Case() count from the part's first case from then on.
  void SelectPart(TSweepPart part);

  const TSweepValues& Values(int input) const { return values_[input]; }
  // The cases of the whole product, whatever part is selected.
  std::uint64_t ProductCount() const { return count_; }
  std::uint64_t CaseCount() const { return SweepPartRange(count_, part_).Count; }
  // Case i < CaseCount() of the selected part of the product: Mu varies
  // fastest (n when given), R1 slowest. Worked out from the index alone.
  TSweepInputs Case(std::uint64_t i) const;
  // The inputs of its table: the required ones and the optional ones given.
  TShownInputs Shown() const;

private:
  int CheckName(std::string_view name) const;  // the input's position
  std::array<TSweepValues, InputCount> values_;
  std::array<bool, InputCount> given_{};
  std::uint64_t count_ = 1;
  TSweepPart part_;
};

}  // namespace rollcoater
