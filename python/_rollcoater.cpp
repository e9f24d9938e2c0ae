// The Python module: one case or a sweep of cases through the same calculation
// as the programs, results as NumPy arrays, the results file byte for byte.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/case_outcome.h"
#include "app/sweep.h"
#include "app/sweep_plan.h"
#include "app/target_solve.h"
#include "model/calculation.h"
#include "model/gap_summary.h"
#include "model/inputs.h"
#include "model/power_law.h"
#include "model/result_quantities.h"
#include "model/run_error.h"
#include "report/engineering_text.h"
#include "report/output_file.h"
#include "report/results_file.h"
#include "report/results_reader.h"
#include "rollcoater_version.h"

namespace py = pybind11;
using namespace py::literals;

namespace rollcoater {
namespace {

// The exception classes of the module, created at import.
struct TErrorClasses {
  PyObject* Input = nullptr;
  PyObject* Calculation = nullptr;
  PyObject* SplitNotFound = nullptr;
  PyObject* RangeTooLong = nullptr;
  PyObject* Float = nullptr;
  PyObject* ResultsFile = nullptr;
};
TErrorClasses Errors;

PyObject* NewErrorClass(py::module_& m, const char* name, const char* doc, py::tuple bases,
                        py::dict attributes = py::dict()) {
  const std::string qualified = std::string("rollcoater.") + name;
  PyObject* cls = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), attributes.ptr());
  if (!cls) throw py::error_already_set();
  m.add_object(name, py::handle(cls));  // the module keeps a reference for the life of the process
  return cls;
}

[[noreturn]] void Raise(PyObject* cls, std::string_view message) {
  PyErr_SetObject(cls, py::str(message.data(), message.size()).ptr());
  throw py::error_already_set();
}

// The exception class of each outcome kind but Ok.
PyObject* ErrorClass(TOutcomeKind kind) {
  switch (kind) {
    case TOutcomeKind::Ok: break;
    case TOutcomeKind::Input: return Errors.Input;
    case TOutcomeKind::SplitNotFound: return Errors.SplitNotFound;
    case TOutcomeKind::RangeTooLong: return Errors.RangeTooLong;
    case TOutcomeKind::FloatError: return Errors.Float;
  }
  return Errors.Calculation;
}

// Raises the outcome's class with its message; an InputError also names the
// inputs of the broken rule and their values in `c`.
[[noreturn]] void RaiseOutcome(const TCaseOutcome& o, const TCoaterCase& c) {
  PyObject* const cls = ErrorClass(o.Kind);
  const py::object error = py::handle(cls)(py::str(o.Message));
  if (o.Kind == TOutcomeKind::Input) {
    py::tuple names(o.Inputs.size()), values(o.Inputs.size());
    for (std::size_t i = 0; i < o.Inputs.size(); ++i) {
      names[i] = py::str(o.Inputs[i].data(), o.Inputs[i].size());
      values[i] = py::float_(InputValue(c, InputIndex(o.Inputs[i])));
    }
    error.attr("inputs") = names;
    error.attr("values") = values;
  }
  PyErr_SetObject(cls, error.ptr());
  throw py::error_already_set();
}

// Each thread calculates on a grid of its own, allocated once.
TSolutionGrid& ThreadGrid() {
  thread_local const std::unique_ptr<TSolutionGrid> grid = NewSolutionGrid();
  return *grid;
}

// A complete calculation copied out of the grid: points 0..N of x, P, dP/dx
// and H, then the velocity profiles, in one block.
class TSolution {
public:
  // Doubles per grid point: x, P, dP/dx, H and the velocity profile.
  static constexpr std::size_t PointValues = 4 + ProfilePoints;

  TSolution(const TCoaterCase& c, const TSolutionGrid& g, int trials, int runs = 1)
      : Case(c), X1(g.X1), H1(g.H1), N(g.N), Qr(g.Qr), Hr(g.Hr), Trials(trials), Runs(runs),
        points_(static_cast<std::size_t>(g.N) + 1),
        data_(new double[points_ * PointValues]) {
    const std::size_t bytes = points_ * sizeof(double);
    std::memcpy(Column(0), g.X, bytes);
    std::memcpy(Column(1), g.P, bytes);
    std::memcpy(Column(2), g.DP, bytes);
    std::memcpy(Column(3), g.H, bytes);
    std::memcpy(Profiles(), g.U, bytes * ProfilePoints);
  }

  // A solution from its saved state (pickle): every number as it was.
  TSolution(const TCoaterCase& c, double x1, double h1, int n, double qr, double hr, int trials, int runs,
            std::string_view data)
      : Case(c), X1(x1), H1(h1), N(n), Qr(qr), Hr(hr), Trials(trials), Runs(runs),
        points_(static_cast<std::size_t>(n) + 1), data_(new double[points_ * PointValues]) {
    std::memcpy(data_.get(), data.data(), data.size());
  }

  const TCoaterCase Case;
  const double X1, H1;
  const int N;
  const double Qr, Hr;
  const int Trials;
  const int Runs;  // calculations made to find this one (solve_for), else 1

  // The design quantities, worked out when first asked for: they cost about a
  // tenth of the calculation, which a caller that only wants Hr should not pay.
  // Called with the GIL held, on the calling thread's grid.
  const TGapSummary& Summary() const {
    if (!summary_) {
      TSolutionGrid& g = ThreadGrid();
      FillGrid(g, false);
      const TGapSummary summary = SummarizeGap(Case, g);
      // A quantity beyond the range of a double is an overflow, as in the calculation.
      if (const std::string overflow = SummaryOverflow(summary); !overflow.empty()) Raise(Errors.Float, overflow);
      summary_ = summary;
    }
    return *summary_;
  }

  // Its results; the design quantities only when asked for.
  TCaseResults Results(bool withSummary) const {
    TCaseResults r;
    r.Trials = Trials;
    r.N = N;
    r.X1 = X1;
    r.H1 = H1;
    r.Qr = Qr;
    r.Hr = Hr;
    if (withSummary) r.Summary = Summary();
    return r;
  }

  std::size_t Points() const { return points_; }
  std::size_t DataBytes() const { return points_ * PointValues * sizeof(double); }
  const char* Data() const { return reinterpret_cast<const char*>(data_.get()); }
  double* Column(int i) const { return data_.get() + i * points_; }
  double* Profiles() const { return data_.get() + 4 * points_; }

  // Puts the solution back into a grid, the velocity profiles only when asked.
  void FillGrid(TSolutionGrid& g, bool withProfiles) const {
    g.X1 = X1;
    g.H1 = H1;
    g.N = N;
    g.Qr = Qr;
    g.Hr = Hr;
    const std::size_t bytes = points_ * sizeof(double);
    std::memcpy(g.X, Column(0), bytes);
    std::memcpy(g.P, Column(1), bytes);
    std::memcpy(g.DP, Column(2), bytes);
    std::memcpy(g.H, Column(3), bytes);
    if (withProfiles) std::memcpy(g.U, Profiles(), bytes * ProfilePoints);
  }

private:
  std::size_t points_;
  std::unique_ptr<double[]> data_;
  mutable std::optional<TGapSummary> summary_;
};

// A read-only array over the solution's memory that keeps the solution alive.
py::array ReadOnlyView(py::array_t<double> a) {
  py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return a;
}

py::array ColumnView(const py::object& self, int i) {
  const auto& s = self.cast<const TSolution&>();
  return ReadOnlyView(py::array_t<double>({s.Points()}, {sizeof(double)}, s.Column(i), self));
}

py::array ProfileView(const py::object& self) {
  const auto& s = self.cast<const TSolution&>();
  return ReadOnlyView(py::array_t<double>({s.Points(), std::size_t(ProfilePoints)},
                                          {ProfilePoints * sizeof(double), sizeof(double)},
                                          s.Profiles(), self));
}

// The state pickle keeps: the inputs, the scalars and every array as bytes.
py::tuple SolutionState(const TSolution& s) {
  return py::make_tuple(1, SweepInputsOf(s.Case), s.X1, s.H1, s.N, s.Qr, s.Hr, s.Trials, s.Runs,
                        py::bytes(s.Data(), s.DataBytes()));
}

[[noreturn]] void NotASolutionState() { throw py::value_error("not the state of a rollcoater.Solution"); }

// The inputs of a state: every input, or only the required ones (pickled
// before the optional inputs existed), the optional ones then at their defaults.
TSweepInputs StateInputs(const py::handle& h) {
  const auto values = h.cast<std::vector<double>>();
  if (values.size() != std::size_t{InputCount} && values.size() != std::size_t{RequiredInputCount}) NotASolutionState();
  TSweepInputs inputs = SweepDefaults;
  std::copy(values.begin(), values.end(), inputs.begin());
  return inputs;
}

std::unique_ptr<TSolution> SolutionFromState(const py::tuple& t) {
  if (t.size() != 10 || t[0].cast<int>() != 1) NotASolutionState();
  const int n = t[4].cast<int>();
  const std::string data = t[9].cast<std::string>();
  if (n < 0 || n > MaxGridIndex || data.size() != (static_cast<std::size_t>(n) + 1) * TSolution::PointValues * sizeof(double))
    NotASolutionState();
  return std::make_unique<TSolution>(SweepCase(StateInputs(t[1])), t[2].cast<double>(),
                                     t[3].cast<double>(), n, t[5].cast<double>(), t[6].cast<double>(),
                                     t[7].cast<int>(), t[8].cast<int>(), data);
}

std::unique_ptr<TSolution> Solve(const TSweepInputs& inputs) {
  const TCoaterCase c = SweepCase(inputs);
  TCaseOutcome out;
  std::unique_ptr<TSolution> s;
  {
    py::gil_scoped_release free;
    TSolutionGrid& g = ThreadGrid();
    out = CheckAndCalculate(c, g, TInputRules::Physical);
    if (out.Ok()) s = std::make_unique<TSolution>(c, g, out.Calc.Trials);
  }
  if (!out.Ok()) RaiseOutcome(out, c);
  return s;
}

char DecimalMarkArgument(std::string_view mark) {
  if (mark != "." && mark != ",") throw py::value_error("decimal_mark must be \".\" or \",\"");
  return mark[0];
}

// The program's results file, whole or not at all (report/output_file.h).
void WriteResultsFile(const TSolution& s, const std::filesystem::path& path, std::string_view markText) {
  const char mark = DecimalMarkArgument(markText);
  TSolutionGrid& g = ThreadGrid();
  s.FillGrid(g, true);
  const std::string text = ResultsFileText(s.Case, g, mark);
  try {
    WriteOutputFile(path.string(), text);
  } catch (const TOutputFileError& e) {
    if (e.Errno() > 0) {
      errno = e.Errno();
      PyErr_SetFromErrnoWithFilename(PyExc_OSError, e.Path().c_str());
    } else {
      PyErr_SetString(PyExc_OSError, e.what());
    }
    throw py::error_already_set();
  }
}

// A result as Python shows it: an int for a count, else a float.
py::object ResultObject(const TResultInfo& info, const TCaseResults& r) {
  const double v = info.Value(r);
  return info.Count ? py::object(py::int_(static_cast<long long>(v))) : py::object(py::float_(v));
}

// "<rollcoater.Solution R1=10.0 ... Mu=0.05: X1=... H1=... Qr=... Hr=...>": every
// input (n only for a power-law liquid, whose Mu is its consistency K) and the
// results of the film split, none of the design quantities worked out for it.
py::str SolutionRepr(const TSolution& s) {
  std::string text = "<rollcoater.Solution";
  for (int i = 0; i < InputCount; ++i) {
    const TInputInfo& in = Inputs[static_cast<std::size_t>(i)];
    if (in.Optional && InputValue(s.Case, i) == in.Default) continue;
    text += " " + std::string(in.Name) + "=" + py::repr(py::float_(InputValue(s.Case, i))).cast<std::string>();
  }
  text += ":";
  const TCaseResults r = s.Results(false);
  for (const TResultInfo& info : Results)
    if (!info.Count && !info.FromSummary)
      text += " " + std::string(info.Name) + "=" + py::repr(ResultObject(info, r)).cast<std::string>();
  return py::str(text + ">");
}

// "Radius of roll 1, cm.": a description and its unit as a docstring.
std::string Docstring(std::string_view description, std::string_view unit) {
  std::string d(description);
  if (!d.empty() && d[0] >= 'a' && d[0] <= 'z') d[0] = static_cast<char>(d[0] - 'a' + 'A');
  return d + (unit.empty() ? "." : ", " + std::string(unit) + ".");
}

// The names of the inputs of a set, as a tuple.
py::tuple InputNames(TInputSet set) {
  py::list names;
  for (int i = 0; i < InputCount; ++i)
    if ((set >> i & 1) != 0) names.append(py::str(std::string(Inputs[static_cast<std::size_t>(i)].Name)));
  return py::tuple(names);
}


// ---- sweep() and solve_many() ----

template <typename T>
py::array ToArray(const std::vector<T>& v) {
  py::array_t<T> a(static_cast<py::ssize_t>(v.size()));
  if (!v.empty()) std::memcpy(a.mutable_data(), v.data(), v.size() * sizeof(T));
  return a;
}

std::vector<double> DoubleVector(const py::array_t<double, py::array::c_style | py::array::forcecast>& a) {
  return {a.data(), a.data() + a.size()};
}

template <typename T>
py::array_t<T> NewArray(std::uint64_t n) {
  return py::array_t<T>(static_cast<py::ssize_t>(n));
}

// The table of a sweep, written row by row straight into the NumPy arrays it
// is handed out as. A message is kept once however many rows carry it; each
// row holds only its index (0: no message).
class TSweepTable {
public:
  explicit TSweepTable(std::uint64_t rows) : rows_(rows) {
    for (auto& a : inputs_) a = NewArray<double>(rows);
    for (auto& a : numbers_) a = NewArray<double>(rows);
    trials_ = NewArray<std::int64_t>(rows);
    n_ = NewArray<std::int64_t>(rows);
    status_ = NewArray<std::uint8_t>(rows);
    message_ = NewArray<std::uint32_t>(rows);
    for (std::size_t i = 0; i < inputs_.size(); ++i) inputsAt_[i] = inputs_[i].mutable_data();
    for (std::size_t i = 0; i < numbers_.size(); ++i) numbersAt_[i] = numbers_[i].mutable_data();
    trialsAt_ = trials_.mutable_data();
    nAt_ = n_.mutable_data();
    statusAt_ = status_.mutable_data();
    messageAt_ = message_.mutable_data();
    texts_.emplace_back();
  }

  // Called without the GIL, on one thread, in row order.
  void Add(const TSweepRow& r) {
    const std::uint64_t k = added_++;
    for (std::size_t i = 0; i < inputsAt_.size(); ++i) inputsAt_[i][k] = r.Inputs[i];
    statusAt_[k] = static_cast<std::uint8_t>(r.Status);
    trialsAt_[k] = r.Trials;
    nAt_[k] = r.N;
    // Numbers a failed case does not have are NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto numbers = r.ResultNumbers();
    static_assert(std::tuple_size_v<decltype(numbers)> == std::tuple_size_v<decltype(numbersAt_)>);
    for (std::size_t i = 0; i < numbersAt_.size(); ++i) numbersAt_[i][k] = r.Complete() ? numbers[i] : nan;
    std::uint32_t text = 0;
    if (!r.Message.empty()) {
      const auto [it, added] = textIndex_.try_emplace(r.Message, static_cast<std::uint32_t>(texts_.size()));
      if (added) texts_.push_back(r.Message);
      text = it->second;
    }
    messageAt_[k] = text;
  }

  // The columns under the CSV's names, the inputs only when `shown`; status a
  // str array, message an object array whose equal texts are one str. Needs the GIL.
  py::dict Columns(const TShownInputs& shown) const {
    const py::module_ np = py::module_::import("numpy");
    py::list statusTexts, messageTexts;
    for (int i = 0; i <= static_cast<int>(TSweepStatus::NoTarget); ++i) {
      const std::string_view t = SweepStatusText(static_cast<TSweepStatus>(i));
      statusTexts.append(py::str(t.data(), t.size()));
    }
    for (const std::string& t : texts_) messageTexts.append(py::str(t));
    const py::object message = np.attr("array")(messageTexts, "dtype"_a = "object")[message_];
    const py::object statusObjects = np.attr("array")(statusTexts, "dtype"_a = "object")[status_];
    const py::object status = rows_ == 0 ? np.attr("array")(py::list(), "dtype"_a = "str")
                                         : statusObjects.attr("astype")("str");
    py::dict out;
    std::size_t number = 0;
    for (std::size_t i = 0; i < SweepColumns.size(); ++i) {
      const py::str key(SweepColumns[i].data(), SweepColumns[i].size());
      if (i < inputs_.size()) {
        if (shown[i]) out[key] = inputs_[i];
      }
      else if (SweepColumns[i] == "status") out[key] = status;
      else if (SweepColumns[i] == "message") out[key] = message;
      else if (SweepColumns[i] == "trials") out[key] = trials_;
      else if (SweepColumns[i] == "N") out[key] = n_;
      else out[key] = numbers_[number++];
    }
    return out;
  }

private:
  std::uint64_t rows_, added_ = 0;
  std::array<py::array_t<double>, InputCount> inputs_;
  static constexpr std::size_t Numbers = Results.size() - ResultCountColumns;
  std::array<py::array_t<double>, Numbers> numbers_;  // X1 ... Tau2max, as in SweepColumns
  py::array_t<std::int64_t> trials_, n_;
  py::array_t<std::uint8_t> status_;
  py::array_t<std::uint32_t> message_;
  std::array<double*, InputCount> inputsAt_{};
  std::array<double*, Numbers> numbersAt_{};
  std::int64_t *trialsAt_ = nullptr, *nAt_ = nullptr;
  std::uint8_t* statusAt_ = nullptr;
  std::uint32_t* messageAt_ = nullptr;
  std::vector<std::string> texts_;  // texts_[0] is the empty message
  std::unordered_map<std::string, std::uint32_t> textIndex_;
};

// Runs the cases of a sweep (the product of the inputs' value lists) or of
// solve_many() (the lists zipped; a list of one value serves every row). The
// table has a column for each input `given` (a name of Inputs), the required
// ones and the varied one. Values already checked by the package, but for the
// number of values, which is checked here: every column holds one at least,
// and the zipped columns of more than one agree in length.
// progress(done, total) is called on this thread at least every 0.2 s while it
// runs; it and Ctrl+C stop the run by raising.
py::dict RunTable(const std::string& func,
                  const std::vector<py::array_t<double, py::array::c_style | py::array::forcecast>>& columns,
                  const std::vector<std::string>& given, bool zipped, unsigned threads, const py::object& progress,
                  const py::object& target, const std::optional<std::pair<std::uint64_t, std::uint64_t>>& part) {
  if (columns.size() != static_cast<std::size_t>(InputCount)) throw py::value_error("run_table() needs one array per input");
  std::array<std::vector<double>, InputCount> values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = DoubleVector(columns[i]);
    if (values[i].empty())
      throw py::value_error(func + "() argument " + std::string(Inputs[i].Name) + " holds no values");
  }

  TSweepPlan plan;
  std::uint64_t rows = 1;
  if (zipped) {
    std::string lengths;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i].size() == 1) continue;
      if (rows != 1 && rows != values[i].size()) rows = 0;
      else if (rows == 1) rows = values[i].size();
    }
    if (rows == 0) {
      for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].size() != 1)
          lengths += (lengths.empty() ? "" : ", ") + std::string(Inputs[i].Name) + ": " + std::to_string(values[i].size());
      throw py::value_error(func + "() columns must have the same length or one value, not (" + lengths + ")");
    }
  } else {
    try {
      for (std::size_t i = 0; i < values.size(); ++i) plan.Set(Inputs[i].Name, TSweepValues(values[i]));
      if (part) plan.SelectPart({part->first, part->second});
    } catch (const TSweepUsageError& e) {
      throw py::value_error(e.what());
    }
    rows = plan.CaseCount();
  }
  TShownInputs givenInputs{};
  for (const std::string& name : given)
    if (const int i = InputIndex(name); i >= 0) givenInputs[static_cast<std::size_t>(i)] = true;

  TSweepOptions options;
  options.Threads = threads;
  options.Rules = TInputRules::Physical;  // each row as solve() would check it
  if (!target.is_none()) {
    const auto t = target.cast<py::tuple>();
    TSweepTarget st;
    st.Quantity = *ParseTargetQuantity(t[0].cast<std::string>());
    st.Value = t[1].cast<double>();
    st.Vary = *ParseVariedInput(t[2].cast<std::string>());
    st.Lo = t[3].cast<double>();
    st.Hi = t[4].cast<double>();
    options.Target = st;
  }

  // Ctrl+C or an exception of the progress callback stops the workers; the
  // rows delivered until then are dropped.
  std::atomic<bool> stop{false};
  std::optional<py::error_already_set> failure;
  options.Stop = &stop;
  using TClock = std::chrono::steady_clock;
  TClock::time_point lastReport = TClock::now();
  const bool reports = !progress.is_none();
  options.Progress = [&](std::uint64_t delivered) {
    py::gil_scoped_acquire gil;
    if (failure) return;
    try {
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      const TClock::time_point now = TClock::now();
      if (reports && (now - lastReport >= std::chrono::milliseconds(100) || delivered == rows)) {
        lastReport = now;
        progress(delivered, rows);
      }
    } catch (py::error_already_set& e) {
      failure.emplace(std::move(e));
      stop = true;
    }
  };

  TSweepTable table(rows);
  if (reports) progress(0, rows);
  {
    py::gil_scoped_release free;
    const auto add = [&table](const TSweepRow& r) { table.Add(r); };
    if (zipped) {
      const auto caseAt = [&values](std::uint64_t k) {
        TSweepInputs c;
        for (std::size_t i = 0; i < values.size(); ++i) c[i] = values[i][values[i].size() == 1 ? 0 : k];
        return c;
      };
      RunSweep(rows, caseAt, add, options);
    } else {
      RunSweep(plan, add, options);
    }
  }
  if (failure) throw std::move(*failure);
  return table.Columns(ShownInputs(givenInputs, options.Target ? std::optional(options.Target->Vary) : std::nullopt));
}

// ---- solve_for() ----

std::unique_ptr<TSolution> SolveFor(std::string_view quantity, double target, std::string_view vary, double lo,
                                    double hi, const TSweepInputs& fixed, double rtol, double xtol) {
  TTargetRequest rq;
  rq.Quantity = *ParseTargetQuantity(quantity);
  rq.Vary = *ParseVariedInput(vary);
  rq.Target = target;
  rq.Lo = lo;
  rq.Hi = hi;
  rq.RTol = rtol;
  rq.XTol = xtol;
  rq.Fixed = SweepCase(fixed);
  rq.Rules = TInputRules::Physical;

  TTargetResult r;
  std::unique_ptr<TSolution> s;
  {
    py::gil_scoped_release free;
    TSolutionGrid& g = ThreadGrid();
    r = SolveForTarget(rq, g);
    if (r.Found()) s = std::make_unique<TSolution>(r.Case, g, r.Outcome.Trials, r.Runs);
  }
  if (!s) {
    // The message, and the search's diagnostics as attributes: the bracket as
    // given, the calculations made and why no value was found.
    const std::string message = TargetMessage(r);
    const py::object error = py::handle(Errors.Calculation)(py::str(message));
    error.attr("bracket") = py::make_tuple(lo, hi);
    error.attr("runs") = r.Runs;
    error.attr("reason") = py::str(std::string(TargetStatusName(r.Status)));
    PyErr_SetObject(Errors.Calculation, error.ptr());
    throw py::error_already_set();
  }
  return s;
}

// ---- read_results() ----

py::dict ReadResults(const py::object& path) {
  const py::object os = py::module_::import("os");
  const py::object fileName = os.attr("fspath")(path);
  const std::string file = py::bytes(os.attr("fsencode")(path));
  TResultsData r;
  try {
    py::gil_scoped_release free;
    std::string bytes;
    try {
      bytes = ReadResultsBytes(file);  // the reader's limits: a regular file of at most 16 MiB
    } catch (const TResultsReadError& e) {
      if (e.Errno() != 0) throw;
      throw TResultsReadError("", 0, e.Expected(), e.Found());
    }
    r = ParseResults(bytes);
  } catch (const TResultsReadError& e) {
    if (e.Errno() != 0) {
      errno = e.Errno();
      PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, fileName.ptr());
      throw py::error_already_set();
    }
    const py::object error = py::handle(Errors.ResultsFile)(py::str(fileName) + py::str(": ") + py::str(e.what()));
    error.attr("filename") = fileName;
    error.attr("line") = e.Line();
    error.attr("ends_early") = e.EndsEarly();
    PyErr_SetObject(Errors.ResultsFile, error.ptr());
    throw py::error_already_set();
  }

  py::dict out;
  for (int i = 0; i < InputCount; ++i) {  // n: 1 for a Newtonian file
    const std::string_view name = Inputs[static_cast<std::size_t>(i)].Name;
    out[py::str(name.data(), name.size())] = InputValue(r.Inputs, i);
  }
  out["decimal_mark"] = py::str(&r.Mark, 1);
  out["x"] = ToArray(r.X);
  out["P"] = ToArray(r.P);
  out["dPdx"] = ToArray(r.DP);
  out["H"] = ToArray(r.H);
  out["U"] = ToArray(r.U).reshape({static_cast<py::ssize_t>(r.Rows()), py::ssize_t{TableVelocityColumns}});
  std::vector<std::int64_t> inletJ(r.InletJ.begin(), r.InletJ.end());
  out["inlet_j"] = ToArray(inletJ);
  out["inlet_y"] = ToArray(r.InletY);
  out["inlet_U"] = ToArray(r.InletU);
  out["Qr"] = r.Qr;
  out["Hr"] = r.Hr;
  return out;
}

}  // namespace
}  // namespace rollcoater

// The compiled half of the package `rollcoater`: its __init__.py checks and
// converts the arguments and gives the functions their signatures.
PYBIND11_MODULE(_rollcoater, m) {
  using namespace rollcoater;
  m.doc() = "The calculation, the sweep engine and the results file of rollcoater (used by the package rollcoater).";
  m.attr("__version__") = py::str(Version.data(), Version.size());

  auto text = [](std::string_view t) { return py::str(t.data(), t.size()); };
  // The inputs: name, default, unit and description, in the order of a case.
  py::list inputs;
  for (const TInputInfo& i : Inputs) inputs.append(py::make_tuple(text(i.Name), i.Default, text(i.Unit), text(i.Description)));
  m.attr("INPUTS") = py::tuple(inputs);
  // The inputs whose unit differs for a power-law liquid (n != 1): {"Mu": "Pa.s^n"}.
  py::dict powerLawUnits;
  TCoaterCase powerLawCase = DefaultInputs();
  powerLawCase.n = MaxFlowIndex;
  for (int i = 0; i < InputCount; ++i)
    if (const std::string_view unit = InputUnit(powerLawCase, i); unit != Inputs[static_cast<std::size_t>(i)].Unit)
      powerLawUnits[text(Inputs[static_cast<std::size_t>(i)].Name)] = text(unit);
  m.attr("POWER_LAW_UNITS") = powerLawUnits;
  m.attr("FLOW_INDEX_RANGE") = py::make_tuple(MinFlowIndex, MaxFlowIndex);
  // The results, in the order of a table's columns: name, unit (UTF-8), its
  // ASCII form, description, whether a count, whether a target may aim at it,
  // and the inputs in which it is smooth for n = 1 and for n != 1.
  py::list results;
  for (const TResultInfo& r : Results)
    results.append(py::make_tuple(text(r.Name), text(r.Unit), text(r.AsciiUnit), text(r.Description), r.Count,
                                  r.Targetable, InputNames(r.SmoothNewtonian), InputNames(r.SmoothPowerLaw)));
  m.attr("RESULTS") = py::tuple(results);
  py::list columns;
  for (const std::string_view c : SweepColumns) columns.append(py::str(c.data(), c.size()));
  m.attr("COLUMNS") = py::tuple(columns);
  // Inputs whose column a table has only when they are given values (n).
  py::list optional;
  for (const TInputInfo& i : Inputs)
    if (i.Optional) optional.append(py::str(i.Name.data(), i.Name.size()));
  m.attr("OPTIONAL_INPUTS") = py::tuple(optional);
  m.attr("MAX_CASES") = MaxSweepCases;
  m.attr("TARGET_TOLERANCE") = TargetTolerance;
  // What a target can be set on, and what can be varied to reach it.
  py::list quantities, varied;
  for (TTargetQuantity q : TargetQuantities) quantities.append(py::str(std::string(TargetQuantityName(q))));
  for (TVariedInput v : VariedInputs) varied.append(py::str(std::string(VariedInputName(v))));
  m.attr("TARGET_QUANTITIES") = py::tuple(quantities);
  m.attr("VARIED_INPUTS") = py::tuple(varied);

  const py::tuple calcBases = py::make_tuple(py::handle(PyExc_RuntimeError));
  Errors.Input = NewErrorClass(m, "InputError",
                               "The inputs break a rule of the program; the message is the program's own.\n"
                               "Attributes: inputs (the names of the rule's inputs, such as (\"U1\", \"U2\"))\n"
                               "and values (their values, in the same order).",
                               py::make_tuple(py::handle(PyExc_ValueError)),
                               py::dict("inputs"_a = py::tuple(), "values"_a = py::tuple()));
  Errors.Calculation = NewErrorClass(
      m, "CalculationError",
      "The calculation of a valid case did not come to a result.\n"
      "From solve_for(), also the search's diagnostics: bracket (lo, hi as given),\n"
      "runs (the calculations made) and reason (\"no-sign-change\", \"run-failed\"\n"
      "or \"jump\"); None, 0 and \"\" otherwise.",
      calcBases, py::dict("bracket"_a = py::none(), "runs"_a = 0, "reason"_a = ""));
  const py::tuple underCalc = py::make_tuple(py::handle(Errors.Calculation));
  Errors.SplitNotFound = NewErrorClass(
      m, "SplitNotFound", "The search found no film-split point within its limits.", underCalc);
  Errors.RangeTooLong = NewErrorClass(
      m, "RangeTooLong", "The film-split search needed more than 6001 grid points.", underCalc);
  Errors.Float = NewErrorClass(
      m, "FloatError",
      "An invalid operation, a division by zero or an overflow ended the calculation;\n"
      "the message tells which and where.",
      py::make_tuple(py::handle(Errors.Calculation), py::handle(PyExc_ArithmeticError)));
  Errors.ResultsFile = NewErrorClass(
      m, "ResultsFileError",
      "A file that is not a complete results file. Attributes: filename, line (1-based;\n"
      "0 for the file as a whole) and ends_early (the file is the start of a results\n"
      "file: still being written, or its run failed after the input section).",
      py::make_tuple(py::handle(PyExc_ValueError)));

  py::class_<TSolution> solution(m, "Solution",
                        "The result of one complete calculation (returned by solve()).\n"
                        "\n"
                        "The arrays are read-only copies: a later solve() leaves them as they are.\n"
                        "A Solution pickles and copies with every number bit for bit.");
  solution.def_readonly("runs", &TSolution::Runs,
                    "Complete calculations made to find this case: 1 from solve(), the ends\n"
                    "and every trial of the search from solve_for().")
      .def_property_readonly("x", [](const py::object& self) { return ColumnView(self, 0); },
                             "Positions of the grid points, shape (N+1,), cm; x[N] == X1.")
      .def_property_readonly("P", [](const py::object& self) { return ColumnView(self, 1); },
                             "Pressures, shape (N+1,), Pa; P[N] == 0.")
      .def_property_readonly("dPdx", [](const py::object& self) { return ColumnView(self, 2); },
                             "Pressure gradients, shape (N+1,), Pa/cm.")
      .def_property_readonly("H", [](const py::object& self) { return ColumnView(self, 3); },
                             "Gaps, shape (N+1,), cm.")
      .def_property_readonly("U", [](const py::object& self) { return ProfileView(self); },
                             "Velocities, shape (N+1, 21), cm/s: U[k, j] at y = H[k] * j / 20 from roll 1;\n"
                             "U[:, 0] == U1 and U[:, 20] == U2.")
      .def("_write", &WriteResultsFile, "path"_a, "decimal_mark"_a)
      .def("_state", &SolutionState)
      .def("__repr__", &SolutionRepr);
  // The inputs and the results as read-only attributes, each described by its table.
  for (int i = 0; i < InputCount; ++i) {
    const TInputInfo& in = Inputs[static_cast<std::size_t>(i)];
    std::string doc = Docstring(in.Description, in.Unit);
    TCoaterCase powerLaw = DefaultInputs();
    powerLaw.n = MaxFlowIndex;
    if (const std::string_view unit = InputUnit(powerLaw, i); unit != in.Unit)
      doc.insert(doc.size() - 1, " (" + std::string(unit) + " for a power-law liquid)");
    solution.def_property_readonly(std::string(in.Name).c_str(), py::cpp_function([i](const TSolution& s) {
                                     return InputValue(s.Case, i);
                                   }),
                                   doc.c_str());
  }
  for (const TResultInfo& r : Results) {
    const TResultInfo* info = &r;
    solution.def_property_readonly(std::string(r.Name).c_str(), py::cpp_function([info](const TSolution& s) {
                                     return ResultObject(*info, s.Results(info->FromSummary));
                                   }),
                                   Docstring(r.Description, r.AsciiUnit).c_str());
  }

  m.def("engineering_text", [](double v, std::string_view unit) { return EngineeringText(v, unit); }, "v"_a, "unit"_a = "",
        "Four significant digits, plain between 1e-3 and 1e5, otherwise with an exponent that is a multiple of three; the unit after a space.");
  m.def("solution_from_state", &SolutionFromState, "state"_a, "A Solution from what Solution._state() gave.");
  m.def("solve", &Solve, "inputs"_a, "Calculates one case (the inputs R1 ... n as floats) into a Solution.");
  m.def("solve_for", &SolveFor, "quantity"_a, "target"_a, "vary"_a, "lo"_a, "hi"_a, "fixed"_a, "rtol"_a, "xtol"_a,
        "Solves for the target with the core's Brent search; arguments already checked.");
  m.def("run_table", &RunTable, "func"_a, "columns"_a, "given"_a, "zipped"_a, "threads"_a, "progress"_a, "target"_a, "part"_a,
        "Runs the cases of a sweep (product; part (K, M) or None) or of solve_many (zipped) into the table's\n"
        "columns: those of the inputs given, the required and the varied one, then the results.");
  m.def(
      "part_range",
      [](std::uint64_t total, std::uint64_t part, std::uint64_t parts) {
        const TSweepRange r = SweepPartRange(total, {part, parts});
        return py::make_tuple(r.First, r.Count);
      },
      "total"_a, "part"_a, "parts"_a, "(first case, number of cases) of part `part` (from 1) of `parts` of `total` cases.");
  m.def("read_results", &ReadResults, "path"_a, "Reads a results file into a dict.");
}
