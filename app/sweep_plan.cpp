#include "app/sweep_plan.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "model/extended.h"
#include "report/number_text.h"

namespace rollcoater {
namespace {

using L = TExtended;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

double Number(std::string_view text) {
  const std::optional<double> v = ParseNumber(text, '.');
  if (!v) throw TSweepUsageError(Quoted(text) + " is not a number");
  return *v;
}

void CheckFinite(double v) {
  if (!std::isfinite(v)) throw TSweepUsageError("a value beyond the range of a double");
}

void CheckSize(L n) {
  if (!(n <= L(MaxSweepCases))) throw TSweepUsageError("more than 100000000 values");
}

// The gap between the larger magnitude of START and STOP and the next double
// beyond it: no two distinct values of the range can lie closer.
L Spacing(double start, double stop) {
  const double m = std::max(std::fabs(start), std::fabs(stop));
  const double up = std::nextafter(m, std::numeric_limits<double>::infinity());
  return std::isfinite(up) ? L(up) - m : L(m) - std::nextafter(m, 0.0);
}

// "STEP is below" or "COUNT is too large: consecutive values lie closer than".
TSweepUsageError NotDistinct(std::string_view why, L spacing) {
  return TSweepUsageError(std::string(why) + " the spacing of doubles (" + FormatExponent(spacing, 3, 2, '.') +
                          ") at the larger of START and STOP, so the values would not all differ");
}

// Values computed in extended precision lie within 3 2^-11 spacings of the
// exact ones (the spacing is at least 2^-53 of their magnitude); two of them
// round onto one double only when they lie at most a spacing and twice that
// apart, and only then are they compared one by one.
void CheckDistinct(const TSweepValues& v, L gap, L spacing) {
  if (gap >= spacing * L(1 + 1.0L / 64)) return;
  for (std::uint64_t i = 1; i < v.size(); ++i)
    if (v[i] == v[i - 1]) throw NotDistinct("two values round onto one double: their distance is near", spacing);
}

// The value of the lowest set bit of a double; infinity for 0.
L LowestBit(double v) {
  if (v == 0) return ExtendedInfinity();
  int e = 0;
  const double f = std::frexp(std::fabs(v), &e);  // |v| = f 2^e, 0.5 <= f < 1
  const auto significand = static_cast<std::uint64_t>(std::ldexp(f, 53));
  return ScaleByPowerOfTwo(L(1), e - 53 + std::countr_zero(significand));
}

std::vector<double> List(std::string_view valuesText) {
  std::vector<double> values;
  for (std::size_t start = 0;;) {
    const std::size_t comma = valuesText.find(',', start);
    values.push_back(Number(valuesText.substr(start, comma - start)));
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

// Digits only, as a whole number that fits.
bool WholeNumber(std::string_view text, std::uint64_t& n) {
  const char* const end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::uint64_t Count(std::string_view text) {
  std::uint64_t count = 0;
  if (!WholeNumber(text, count)) throw TSweepUsageError("COUNT " + Quoted(text) + " is not a whole number");
  return count;
}

}  // namespace

TSweepValues::TSweepValues(std::vector<double> list) : list_(std::move(list)), size_(list_.size()) {}

TSweepValues TSweepValues::Stepped(double start, double stop, double step) {
  if (start == stop) return std::vector<double>{start};  // one value, whatever STEP
  if (step == 0) throw TSweepUsageError("STEP must not be 0");
  const L spacing = Spacing(start, stop);
  if (Abs(L(step)) < spacing) throw NotDistinct("STEP is below", spacing);
  TSweepValues v;
  v.kind_ = TKind::Step;
  v.start_ = start;
  v.stop_ = stop;
  v.step_ = step;
  // 0:1:0.1 must end at 1 although ten times the double 0.1 lies above it.
  const L tolerance = Abs(L(step)) * L(1e-9L);
  const L last = step > 0 ? L(stop) + tolerance : L(stop) - tolerance;
  auto passed = [&](std::uint64_t i) {
    const L x = L(start) + L(i) * step;
    return step > 0 ? x > last : x < last;
  };
  const L steps = (last - start) / step;
  if (steps < 0) throw TSweepUsageError("START lies beyond STOP in the direction of STEP");
  CheckSize(steps);
  // The values grow monotonically with i: start from the quotient and settle
  // the count by the test itself, so that it is exactly the loop's count. With
  // STEP at least the spacing of doubles the quotient's rounding is far below
  // one step, so one step either way settles it.
  std::uint64_t n = static_cast<std::uint64_t>(steps) + 1;
  if (n > 1 && passed(n - 1)) --n;
  else if (!passed(n)) ++n;
  if (!passed(n) || (n > 1 && passed(n - 1))) throw TSweepUsageError("the number of values cannot be settled");
  CheckSize(L(n));
  v.size_ = n;
  CheckFinite(v[0]);
  CheckFinite(v[n - 1]);
  // START and STEP multiples of one power of two q, every value within 2^53 q:
  // each START + i STEP is a double, exactly, and so they differ.
  const L magnitude = std::max(Abs(L(start)), Abs(L(stop))) + Abs(L(step));
  if (magnitude > ScaleByPowerOfTwo(std::min(LowestBit(start), LowestBit(step)), 53))
    CheckDistinct(v, Abs(L(step)), spacing);
  return v;
}

TSweepValues TSweepValues::Counted(double start, double stop, std::uint64_t count) {
  if (start == stop) return std::vector<double>{start};  // one value, whatever COUNT
  if (count < 2) throw TSweepUsageError("COUNT must be at least 2");
  CheckSize(L(count));
  const L spacing = Spacing(start, stop);
  const L gap = Abs(L(stop) - start) / L(count - 1);
  if (gap < spacing) throw NotDistinct("COUNT is too large: consecutive values lie closer than", spacing);
  TSweepValues v;
  v.kind_ = TKind::Count;
  v.start_ = start;
  v.stop_ = stop;
  v.size_ = count;
  CheckDistinct(v, gap, spacing);
  return v;
}

double TSweepValues::operator[](std::uint64_t i) const {
  switch (kind_) {
    case TKind::List: return list_[i];
    case TKind::Step: return static_cast<double>(L(start_) + L(i) * step_);
    case TKind::Count:
      if (i + 1 == size_) return stop_;
      return static_cast<double>(L(start_) + L(i) * (L(stop_) - start_) / L(size_ - 1));
  }
  return 0;
}

TSweepValues ParseSweepValues(std::string_view valuesText) {
  const std::size_t colon = valuesText.find(':');
  if (colon == std::string_view::npos) return List(valuesText);
  if (valuesText.find(',') != std::string_view::npos)
    throw TSweepUsageError("a range and a list cannot be mixed");
  const double start = Number(valuesText.substr(0, colon));
  const std::string_view rest = valuesText.substr(colon + 1);
  if (const std::size_t colon2 = rest.find(':'); colon2 != std::string_view::npos)
    return TSweepValues::Stepped(start, Number(rest.substr(0, colon2)), Number(rest.substr(colon2 + 1)));
  if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos)
    return TSweepValues::Counted(start, Number(rest.substr(0, slash)), Count(rest.substr(slash + 1)));
  throw TSweepUsageError("a range needs START:STOP:STEP or START:STOP/COUNT");
}

TCoaterCase SweepCase(const TSweepInputs& inputs) {
  TCoaterCase c;
  for (int i = 0; i < InputCount; ++i) InputValue(c, i) = inputs[static_cast<std::size_t>(i)];
  return c;
}

TSweepInputs SweepInputsOf(const TCoaterCase& c) {
  TSweepInputs in{};
  for (int i = 0; i < InputCount; ++i) in[static_cast<std::size_t>(i)] = InputValue(c, i);
  return in;
}

TSweepPart ParseSweepPart(std::string_view text) {
  const std::size_t slash = text.find('/');
  TSweepPart part;
  if (slash == std::string_view::npos || !WholeNumber(text.substr(0, slash), part.K) ||
      !WholeNumber(text.substr(slash + 1), part.M) || part.K < 1 || part.K > part.M)
    throw TSweepUsageError(Quoted(text) + " is not K/M with whole numbers 1 <= K <= M");
  return part;
}

TSweepRange SweepPartRange(std::uint64_t total, TSweepPart part) {
  // Part j (from 0) starts at j q + min(j, r); j q <= total, so nothing overflows.
  const std::uint64_t q = total / part.M, r = total % part.M, j = part.K - 1;
  return {j * q + std::min(j, r), q + (j < r ? 1 : 0)};
}

TSweepPlan::TSweepPlan() {
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = std::vector<double>{SweepDefaults[i]};
}

TShownInputs TSweepPlan::Shown() const {
  TShownInputs shown = RequiredInputsShown;
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = shown[i] || given_[i];
  return shown;
}

int TSweepPlan::CheckName(std::string_view name) const {
  const int i = InputIndex(name);
  if (i < 0) {
    std::string names;
    for (const TInputInfo& in : Inputs) names += (names.empty() ? "" : " ") + std::string(in.Name);
    throw TSweepUsageError("unknown name " + Quoted(name) + " (" + names + ")");
  }
  if (given_[i]) throw TSweepUsageError(std::string(name) + " given twice");
  return i;
}

void TSweepPlan::Set(std::string_view name, TSweepValues values) {
  const int i = CheckName(name);
  if (values.size() == 0) throw TSweepUsageError(std::string(name) + " has no values");
  const std::uint64_t others = count_ / values_[i].size();
  if (values.size() > MaxSweepCases || others * values.size() > MaxSweepCases)
    throw TSweepUsageError("more than 100000000 cases");
  given_[i] = true;
  values_[i] = std::move(values);
  count_ = others * values_[i].size();
}

void TSweepPlan::SetFromArgument(std::string_view argument) {
  try {
    const std::size_t eq = argument.find('=');
    if (eq == std::string_view::npos) throw TSweepUsageError("not NAME=VALUES");
    CheckName(argument.substr(0, eq));
    Set(argument.substr(0, eq), ParseSweepValues(argument.substr(eq + 1)));
  } catch (const TSweepUsageError& e) {
    throw TSweepUsageError(Quoted(argument) + ": " + e.what());
  }
}

void TSweepPlan::SelectPart(TSweepPart part) {
  if (part.K < 1 || part.K > part.M) throw TSweepUsageError("a part K/M needs 1 <= K <= M");
  part_ = part;
}

TSweepInputs TSweepPlan::Case(std::uint64_t i) const {
  i += SweepPartRange(count_, part_).First;
  TSweepInputs in{};
  for (std::size_t k = values_.size(); k-- > 0;) {
    const std::uint64_t n = values_[k].size();
    in[k] = values_[k][i % n];
    i /= n;
  }
  return in;
}

}  // namespace rollcoater
