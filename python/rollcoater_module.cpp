// The Python module: one case or a sweep of cases through the same calculation
// as the programs, results as NumPy arrays, the results file byte for byte.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl/filesystem.h>

#include <atomic>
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
#include <vector>

#include "app/case_outcome.h"
#include "app/sweep.h"
#include "app/sweep_plan.h"
#include "app/target_solve.h"
#include "model/calculation.h"
#include "model/gap_summary.h"
#include "model/inputs.h"
#include "model/run_error.h"
#include "report/results_file.h"
#include "report/results_reader.h"

namespace py = pybind11;
using namespace py::literals;

namespace rollcoater {
namespace {

// The exception classes of the module, created at import.
struct TErrorClasses {
  // These stay null until the module's init function has run. They are raw pointers without
  // reference counting of their own, so the functions below must not raise through them before the
  // import has filled them in.
  PyObject* Input = nullptr;
  PyObject* Calculation = nullptr;
  PyObject* SplitNotFound = nullptr;
  PyObject* RangeTooLong = nullptr;
  PyObject* Float = nullptr;
  PyObject* ResultsFile = nullptr;
};
// Filled once by PYBIND11_MODULE and only read afterwards, by Raise, ErrorClass and ReadResults,
// which need the GIL anyway to build a Python error.
TErrorClasses Errors;

// Creates an exception class, adds it to the module and returns it for storage in Errors. The
// reference that PyErr_NewExceptionWithDoc returns is not released, so the stored pointer stays
// valid even if a script deletes the name from the module. `attributes` become class attributes,
// which serve as defaults for instances that set none of their own.
PyObject* NewErrorClass(py::module_& m, const char* name, const char* doc, py::tuple bases,
                        py::dict attributes = py::dict()) {
  // Python requires the dotted form "module.Class" here and takes __module__ from the part before
  // the dot: "InputError" becomes "rollcoater.InputError".
  const std::string qualified = std::string("rollcoater.") + name;
  PyObject* cls = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), attributes.ptr());
  if (!cls) throw py::error_already_set();
  m.add_object(name, py::handle(cls));  // the module keeps a reference for the life of the process
  return cls;
}

// Sets the Python error first and then throws, because error_already_set picks up the pending
// error when it is constructed. The GIL must be held. The message is passed with its length, so
// the view needs no terminating zero.
[[noreturn]] void Raise(PyObject* cls, std::string_view message) {
  PyErr_SetObject(cls, py::str(message.data(), message.size()).ptr());
  throw py::error_already_set();
}

// The exception class of each outcome kind but Ok.
PyObject* ErrorClass(TOutcomeKind kind) {
  // There is no default branch, so a compiler can warn when a new outcome kind is not listed. Such
  // a kind, like Ok, would leave the switch and get the general class below.
  switch (kind) {
    case TOutcomeKind::Ok: break;
    case TOutcomeKind::Input: return Errors.Input;
    case TOutcomeKind::SplitNotFound: return Errors.SplitNotFound;
    case TOutcomeKind::RangeTooLong: return Errors.RangeTooLong;
    case TOutcomeKind::FloatError: return Errors.Float;
  }
  // CalculationError is the base of the three calculation classes above, so a caller that catches
  // it is served here too.
  return Errors.Calculation;
}

// Raises the outcome's class with its message; an InputError also names the
// inputs of the broken rule and their values in `c`.
[[noreturn]] void RaiseOutcome(const TCaseOutcome& o, const TCoaterCase& c) {
  // Needs the GIL, so Solve calls it after the scope that released the lock has ended. `c` must be
  // the case that was checked, as the reported values are read from it and not from the outcome.
  PyObject* const cls = ErrorClass(o.Kind);
  // The instance is built here instead of leaving that to Python at the raise, because the
  // attributes below have to be attached to the object that the caller catches.
  const py::object error = py::handle(cls)(py::str(o.Message));
  if (o.Kind == TOutcomeKind::Input) {
    // Both tuples follow the order of o.Inputs, so inputs[i] and values[i] belong together. For a
    // rule on U1 and U2 with speeds 5 and -10 the caller sees ("U1", "U2") and (5.0, -10.0).
    py::tuple names(o.Inputs.size()), values(o.Inputs.size());
    for (std::size_t i = 0; i < o.Inputs.size(); ++i) {
      names[i] = py::str(o.Inputs[i].data(), o.Inputs[i].size());
      // InputIndex turns the name into a position and InputValue reads that position from the
      // case. The index is used directly, so o.Inputs must hold names of known inputs.
      values[i] = py::float_(InputValue(c, InputIndex(o.Inputs[i])));
    }
    // The instance attributes hide the empty tuples that the class was created with.
    error.attr("inputs") = names;
    error.attr("values") = values;
  }
  PyErr_SetObject(cls, error.ptr());
  throw py::error_already_set();
}

// Each thread calculates on a grid of its own, allocated once.
TSolutionGrid& ThreadGrid() {
  // Allocated on the first call in a thread and freed when the thread ends. What an earlier call
  // left in it stays there, so a caller has to calculate or call FillGrid before it reads. A
  // reference must not be kept across another use of the grid in the same thread.
  thread_local const std::unique_ptr<TSolutionGrid> grid(new TSolutionGrid);
  return *grid;
}

// A complete calculation copied out of the grid: points 0..N of x, P, dP/dx
// and H, then the velocity profiles, in one block.
class TSolution {
public:
  // Copies the result because the thread's grid is overwritten by the next calculation. The block
  // holds four columns of N + 1 values and then the profiles, row after row. With N = 600 and 21
  // profile points the columns start at 0, 601, 1202 and 1803, the profiles start at 2404, and the
  // block has 601 * 25 = 15025 doubles.
  TSolution(const TCoaterCase& c, const TSolutionGrid& g, int trials)
      : Case(c), X1(g.X1), H1(g.H1), N(g.N), Qr(g.Qr), Hr(g.Hr), Trials(trials),
        points_(static_cast<std::size_t>(g.N) + 1),
        data_(new double[points_ * (4 + ProfilePoints)]) {
    // The size of one column. Points beyond N in the grid do not belong to this result and are not
    // copied.
    const std::size_t bytes = points_ * sizeof(double);
    std::memcpy(Column(0), g.X, bytes);
    std::memcpy(Column(1), g.P, bytes);
    std::memcpy(Column(2), g.DP, bytes);
    std::memcpy(Column(3), g.H, bytes);
    // One copy is enough because the rows of g.U lie one after the other with ProfilePoints values
    // each. A change of that layout in the grid would break this copy, FillGrid and ProfileView.
    std::memcpy(Profiles(), g.U, bytes * ProfilePoints);
  }

  // The results are const because Python may hold arrays over this object's memory and the summary
  // is kept after its first use: a value changed later would no longer agree with either.
  const TCoaterCase Case;
  const double X1, H1;
  const int N;
  const double Qr, Hr;
  const int Trials;

  // The design quantities, worked out when first asked for: they cost about a
  // tenth of the calculation, which a caller that only wants Hr should not pay.
  // Called with the GIL held, on the calling thread's grid.
  const TGapSummary& Summary() const {
    // The GIL is what keeps two threads from filling summary_ at the same time, as there is no
    // other lock. Later calls return the stored value and do not touch the grid.
    if (!summary_) {
      TSolutionGrid& g = ThreadGrid();
      // Without the profiles, the grid's U still holds whatever the thread calculated before.
      // SummarizeGap must therefore get along with x, P, dP/dx, H and the scalar results.
      FillGrid(g, false);
      summary_ = SummarizeGap(Case, g);
    }
    return *summary_;
  }

  std::size_t Points() const { return points_; }
  // Column i starts i * points_ doubles into the block: 0 is x, 1 is P, 2 is dP/dx and 3 is H. The
  // pointer is writable although the method is const; the constructor needs that, and Python is
  // kept from writing by ReadOnlyView.
  double* Column(int i) const { return data_.get() + i * points_; }
  double* Profiles() const { return data_.get() + 4 * points_; }

  // Puts the solution back into a grid, the velocity profiles only when asked.
  void FillGrid(TSolutionGrid& g, bool withProfiles) const {
    // The inverse of the constructor's copy: both must name the same fields and columns in the
    // same order. A result added to one has to be added to the other, or Summary and
    // WriteResultsFile work with a leftover of another case.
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
    // The profiles are by far the largest part, 21 of 25 values per point, so Summary leaves them
    // out and only WriteResultsFile asks for them.
    if (withProfiles) std::memcpy(g.U, Profiles(), bytes * ProfilePoints);
  }

private:
  // Members are initialized in the order of their declaration, and the size of data_ is computed
  // from points_, so points_ has to stay in front of it.
  std::size_t points_;
  std::unique_ptr<double[]> data_;
  // Mutable so that the const Summary can store its result; empty until a design quantity is first
  // read.
  mutable std::optional<TGapSummary> summary_;
};

// A read-only array over the solution's memory that keeps the solution alive.
py::array ReadOnlyView(py::array_t<double> a) {
  // Clears NumPy's writeable flag on the array object itself. Assigning to an element then raises
  // ValueError in Python, and the data behind Summary and write() cannot drift from the result.
  py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return a;
}

py::array ColumnView(const py::object& self, int i) {
  const auto& s = self.cast<const TSolution&>();
  // Passing `self` as the base makes NumPy use the memory in place and hold a reference to the
  // Solution, so the array stays valid after the caller drops the Solution. Without a base
  // pybind11 would copy the data.
  return ReadOnlyView(py::array_t<double>({s.Points()}, {sizeof(double)}, s.Column(i), self));
}

py::array ProfileView(const py::object& self) {
  const auto& s = self.cast<const TSolution&>();
  // Strides are in bytes: with 21 profile points the step to the next grid point is 21 * 8 = 168
  // and the step across the gap is 8, which matches the row order of the copied block.
  return ReadOnlyView(py::array_t<double>({s.Points(), std::size_t(ProfilePoints)},
                                          {ProfilePoints * sizeof(double), sizeof(double)},
                                          s.Profiles(), self));
}

std::unique_ptr<TSolution> Solve(double R1, double R2, double U1, double U2, double H0, double X2, double Mu) {
  // The values are passed by position, in the order R1, R2, U1, U2, H0, X2, Mu. Two of them
  // swapped would still compile.
  const TCoaterCase c = SweepCase({R1, R2, U1, U2, H0, X2, Mu});
  TCaseOutcome out;
  std::unique_ptr<TSolution> s;
  {
    // Everything inside this block is plain C++ data, so other Python threads can run meanwhile,
    // each calculating on its own grid. No Python object may be touched until the block ends, and
    // leaving it by an exception takes the GIL back as well.
    py::gil_scoped_release free;
    TSolutionGrid& g = ThreadGrid();
    out = CheckAndCalculate(c, g, TInputRules::Physical);
    // The copy is made before the GIL is taken back, as it needs no Python object. A failed case
    // makes no Solution, because its grid holds no complete result.
    if (out.Ok()) s = std::make_unique<TSolution>(c, g, out.Calc.Trials);
  }
  // Stands outside the block because building the exception needs the GIL.
  if (!out.Ok()) RaiseOutcome(out, c);
  return s;
}

char DecimalMarkArgument(std::string_view mark) {
  // Comparing whole texts also refuses an empty or longer text, so mark[0] below exists and is the
  // entire argument.
  if (mark != "." && mark != ",") throw py::value_error("decimal_mark must be \".\" or \",\"");
  return mark[0];
}

// The three stages of the program's results file, each through its own writer.
void WriteResultsFile(const TSolution& s, const std::filesystem::path& path, std::string_view markText) {
  // Checked before anything is written, so a wrong mark leaves an existing file untouched.
  const char mark = DecimalMarkArgument(markText);
  // A copy, since the Solution's case is const and the writers take the file name from the case.
  TCoaterCase c = s.Case;
  c.FileName = path.string();
  TSolutionGrid& g = ThreadGrid();
  // The profiles are needed this time, as WriteResults takes its table from the grid.
  s.FillGrid(g, true);
  auto fail = [&c](int err) {
    // A writer can fail without setting errno. EIO then stands in, since an OSError built from 0
    // would describe a success. From the number Python also picks the subclass, such as
    // FileNotFoundError for ENOENT.
    errno = err != 0 ? err : EIO;
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, c.FileName.c_str());
    throw py::error_already_set();
  };
  try {
    // errno is cleared before each stage, because a successful call need not reset it and a value
    // left by earlier work would be reported as the cause. The three stages build up one file, so
    // their order is fixed, and a failure ends the sequence at once.
    errno = 0;
    if (!WriteInputData(c, mark)) fail(errno);
    errno = 0;
    if (!WriteResultsHeader(c)) fail(errno);
    errno = 0;
    if (!WriteResults(c, g, mark)) fail(errno);
  } catch (const TWriteError& e) {
    // This exception brings its own text, so it becomes an OSError with that message and without
    // an errno or file name.
    PyErr_SetString(PyExc_OSError, e.what());
    throw py::error_already_set();
  }
}

py::str SolutionRepr(const TSolution& s) {
  const TCoaterCase& c = s.Case;
  // !r prints the shortest digits that read back as the same double, so the inputs shown can be
  // pasted into solve() to repeat the case.
  return py::str("<rollcoater.Solution R1={!r} R2={!r} U1={!r} U2={!r} H0={!r} X2={!r} Mu={!r}: "
                 "X1={!r} H1={!r} Hr={!r}>")
      .format(c.R1, c.R2, c.U1, c.U2, c.H0, c.X2, c.Mu, s.X1, s.H1, s.Hr);
}


// ---- sweep() ----

std::string TypeName(const py::handle& v) { return py::str(py::type::handle_of(v).attr("__name__")); }

[[noreturn]] void NotNumbers(std::string_view name, const py::handle& v) {
  throw py::type_error("sweep() argument " + std::string(name) +
                       " must be a number or a sequence of numbers, not " + TypeName(v));
}

// One number as Python's float() takes it, texts excepted.
double SweepNumber(std::string_view name, const py::handle& v) {
  if (PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()) || PyByteArray_Check(v.ptr())) NotNumbers(name, v);
  // Accepts whatever has __float__ or __index__, NumPy scalars included.
  const double d = PyFloat_AsDouble(v.ptr());
  // -1.0 is the error return but also a valid speed, as in U2=-1.0, so only a pending Python error
  // tells the two apart.
  if (d == -1.0 && PyErr_Occurred()) {
    // Errors other than a wrong type pass through unchanged, such as the OverflowError for
    // 10**400. A TypeError is replaced by one that names the keyword.
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();
    NotNumbers(name, v);
  }
  return d;
}

// The values of one keyword: a number, a sequence or iterable of numbers, or a
// NumPy array of at most one dimension.
std::vector<double> SweepArgument(std::string_view name, const py::handle& v) {
  // Arrays come first because they also answer to the number and iteration tests below. Here they
  // are converted as a whole instead of item by item.
  if (py::isinstance<py::array>(v)) {
    const auto a = py::reinterpret_borrow<py::array>(v);
    const char kind = a.dtype().kind();
    // Boolean, signed, unsigned and floating types are accepted. The test is needed because the
    // forced cast below would also convert other types, for example complex numbers by dropping
    // their imaginary part.
    if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f') NotNumbers(name, v);
    if (a.ndim() > 1) throw py::value_error("sweep() argument " + std::string(name) + " must have one dimension");
    // Gives contiguous doubles whatever the type and stride of the input. An array without
    // dimensions has size 1 and so yields one value, like a plain number.
    const auto d = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(a);
    if (!d) throw py::error_already_set();
    return {d.data(), d.data() + d.size()};
  }
  // Texts and bytes are sent to SweepNumber to be refused. Iterating them instead would accept
  // b"12" as the two numbers 49 and 50. An object that cannot be iterated goes the same way and
  // gets the same kind of message.
  if (PyNumber_Check(v.ptr()) || PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()) ||
      PyByteArray_Check(v.ptr()) || !py::hasattr(v, "__iter__"))
    return {SweepNumber(name, v)};
  std::vector<double> values;
  // Goes through the items once, so a generator works and is used up. A nested list fails in
  // SweepNumber, as it is not a number.
  for (const py::handle item : py::iter(v)) values.push_back(SweepNumber(name, item));
  return values;
}

unsigned ThreadsArgument(const py::object& threads) {
  // 0 is the internal value for the default number of threads, which is why a 0 given by the
  // caller is refused below.
  if (threads.is_none()) return 0;
  // Refuses 2.0 and "2", which the int conversion below would otherwise accept.
  if (!PyIndex_Check(threads.ptr()))
    throw py::type_error("sweep() argument threads must be an int or None, not " + TypeName(threads));
  const long long n = py::int_(threads).cast<long long>();
  if (n < 1 || n > 4096) throw py::value_error("sweep() argument threads must be from 1 to 4096");
  return static_cast<unsigned>(n);
}

// The rows of a sweep, column by column, in case order.
struct TSweepTable {
  // Reserves room for the whole sweep at once, so a sweep too large for memory tends to fail
  // before the first case is calculated.
  explicit TSweepTable(std::uint64_t rows) {
    for (auto& c : Inputs) c.reserve(rows);
    for (auto& c : Numbers) c.reserve(rows);
    Status.reserve(rows);
    Message.reserve(rows);
    Trials.reserve(rows);
    N.reserve(rows);
  }
  // Runs inside RunSweep while the GIL is released, so it works on C++ containers alone. It takes
  // no lock and appends to every column, so rows must arrive one at a time and in case order; row
  // k of one column then belongs to row k of the others.
  void Add(const TSweepRow& r) {
    for (std::size_t i = 0; i < Inputs.size(); ++i) Inputs[i].push_back(r.Inputs[i]);
    Status.push_back(r.Status);
    Message.push_back(r.Message);
    Trials.push_back(r.Trials);
    N.push_back(r.N);
    // Numbers a failed case does not have are NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TGapSummary& g = r.Summary;
    // The order must be that of the numeric columns in SweepColumns, because Sweep hands the
    // vectors out by counting. The array's length must equal the size of Numbers.
    const double numbers[] = {r.X1, r.H1, r.Qr, r.Hr, g.Q, g.Pmax, g.xPmax, g.Pmin, g.xPmin, g.F, g.Tau1max, g.Tau2max};
    for (std::size_t i = 0; i < Numbers.size(); ++i) Numbers[i].push_back(r.Complete() ? numbers[i] : nan);
  }

  std::array<std::vector<double>, InputCount> Inputs;
  std::vector<TSweepStatus> Status;
  std::vector<std::string> Message;
  std::vector<std::int64_t> Trials, N;
  std::array<std::vector<double>, 12> Numbers;  // X1 ... Tau2max, as in SweepColumns
};

template <typename T>
py::array ToArray(const std::vector<T>& v) {
  py::array_t<T> a(static_cast<py::ssize_t>(v.size()));
  // An empty vector may return a null pointer, which memcpy must not be given even for zero bytes.
  if (!v.empty()) std::memcpy(a.mutable_data(), v.data(), v.size() * sizeof(T));
  return a;
}

py::array TextArray(const py::list& texts) {
  // NumPy makes a fixed-width text array as wide as the longest entry, so one long message widens
  // the storage of every row.
  return py::module_::import("numpy").attr("array")(texts, "dtype"_a = "str");
}

py::dict Sweep(const py::object& threads, const py::kwargs& inputs) {
  // Inputs that the caller does not name keep the values the plan starts with.
  TSweepPlan plan;
  for (const auto& [key, value] : inputs) {
    const std::string name = py::str(key);
    // Unknown names are refused before their values are looked at, with the TypeError that Python
    // itself raises for an unexpected keyword.
    if (InputIndex(name) < 0) throw py::type_error("sweep() got an unexpected keyword argument '" + name + "'");
    try {
      plan.Set(name, TSweepValues(SweepArgument(name, value)));
    } catch (const TSweepUsageError& e) {
      throw py::value_error(e.what());
    }
  }
  TSweepOptions options;
  options.Threads = ThreadsArgument(threads);

  // Ctrl+C stops the workers; the rows delivered until then are dropped.
  std::atomic<bool> stop{false};
  // A plain bool is enough: it is set under the GIL in the callback and read after RunSweep has
  // returned.
  bool interrupted = false;
  options.Stop = &stop;
  // RunSweep is called without the GIL, so the callback takes it for the signal check. Python
  // keeps the pending error per thread and handles signals in the main thread, so the raise below
  // relies on this callback running in the thread that called sweep().
  options.Progress = [&](std::uint64_t) {
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) {  // the error stays set for the raise below
      interrupted = true;
      stop = true;
    }
  };

  TSweepTable table(plan.CaseCount());
  {
    // Besides letting other Python threads run, this is needed for the callback, which could
    // otherwise wait for the GIL forever if it came from another thread.
    py::gil_scoped_release free;
    RunSweep(plan, [&table](const TSweepRow& r) { table.Add(r); }, options);
  }
  // Comes after the block so that the GIL is held again, and before the arrays are built, so an
  // interrupted sweep returns no partial table.
  if (interrupted) throw py::error_already_set();

  // One text object per status, shared by its rows.
  py::list status, message;
  // Indexed by the numeric value of the status; an empty entry means that no row has needed that
  // text yet. If the first row has value 2, the list grows to three entries and only the last is
  // filled.
  std::vector<py::object> statusTexts;
  for (std::size_t k = 0; k < table.Status.size(); ++k) {
    const auto i = static_cast<std::size_t>(table.Status[k]);
    if (i >= statusTexts.size()) statusTexts.resize(i + 1);
    if (!statusTexts[i]) {
      const std::string_view t = SweepStatusText(table.Status[k]);
      statusTexts[i] = py::str(t.data(), t.size());
    }
    status.append(statusTexts[i]);
    message.append(py::str(table.Message[k]));
  }

  py::dict out;
  // Counts the numeric columns handed out so far. It advances in the last branch alone, so the
  // text and integer columns between them do not shift it: the first numeric column takes
  // Numbers[0], the next Numbers[1].
  std::size_t number = 0;
  // SweepColumns decides the names and their order. The input columns must come first, as they are
  // recognized by position and the others by name.
  for (std::size_t i = 0; i < SweepColumns.size(); ++i) {
    const py::str key(SweepColumns[i].data(), SweepColumns[i].size());
    if (i < table.Inputs.size()) out[key] = ToArray(table.Inputs[i]);
    else if (SweepColumns[i] == "status") out[key] = TextArray(status);
    else if (SweepColumns[i] == "message") out[key] = TextArray(message);
    else if (SweepColumns[i] == "trials") out[key] = ToArray(table.Trials);
    else if (SweepColumns[i] == "N") out[key] = ToArray(table.N);
    else out[key] = ToArray(table.Numbers[number++]);
  }
  return out;
}

// ---- solve_for() ----

// A number as solve() takes one: anything float() takes except texts.
double NumberArgument(std::string_view what, const py::handle& v) {
  // Throws, so control does not return from it. Both uses below rely on that.
  auto reject = [&] {
    throw py::type_error("solve_for() " + std::string(what) + " must be a number, not " + TypeName(v));
  };
  if (PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()) || PyByteArray_Check(v.ptr())) reject();
  const double d = PyFloat_AsDouble(v.ptr());
  if (d == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
    PyErr_Clear();
    reject();
  }
  return d;
}

std::unique_ptr<TSolution> SolveFor(std::string_view quantity, const py::handle& target, std::string_view vary,
                                    const py::handle& bracket, const py::kwargs& fixed) {
  TTargetRequest rq;
  // The quantity and the varied input are parsed before any number is converted, so a misspelled
  // name is reported first. The message quotes it with repr, which makes stray spaces visible.
  if (const auto q = ParseTargetQuantity(quantity)) rq.Quantity = *q;
  else throw py::value_error("solve_for() quantity must be \"Hr\", \"Qr\", \"H1\", \"X1\", \"Pmax\" or \"F\", not " +
                             std::string(py::repr(py::str(quantity.data(), quantity.size()))));
  if (const auto v = ParseVariedInput(vary)) rq.Vary = *v;
  else throw py::value_error("solve_for() vary must be \"U2\", \"X2\", \"U1\" or \"H0\", not " +
                             std::string(py::repr(py::str(vary.data(), vary.size()))));
  rq.Target = NumberArgument("argument target", target);
  // Conversion to a double lets nan and inf through, but no run could be compared with such a
  // target.
  if (!std::isfinite(rq.Target)) throw py::value_error("solve_for() argument target must be finite");

  // The bracket unpacks as `lo, hi = bracket` would.
  if (PyUnicode_Check(bracket.ptr()) || PyBytes_Check(bracket.ptr()) || !py::hasattr(bracket, "__iter__"))
    throw py::type_error("solve_for() argument bracket must be a pair of numbers, not " + TypeName(bracket));
  std::vector<double> ends;
  for (const py::handle end : py::iter(bracket)) {
    // Tested before the item is stored, so reading stops at the third item and even an endless
    // iterator is refused.
    if (ends.size() == 2) throw py::value_error("solve_for() argument bracket must hold two numbers, not more");
    ends.push_back(NumberArgument("argument bracket", end));
  }
  if (ends.size() != 2)
    throw py::value_error("solve_for() argument bracket must hold two numbers, not " + std::to_string(ends.size()));
  // The ends are passed on in the order given, without sorting.
  rq.Lo = ends[0];
  rq.Hi = ends[1];

  // The fixed inputs; those not given are solve()'s defaults, the program's
  // default case. The varied input comes from the bracket alone.
  rq.Fixed = DefaultInputs();
  // The same rules as in Solve, so an input refused there is refused here too.
  rq.Rules = TInputRules::Physical;
  for (const auto& [key, value] : fixed) {
    const std::string name = py::str(key);
    const int i = InputIndex(name);
    if (i < 0) throw py::type_error("solve_for() got an unexpected keyword argument '" + name + "'");
    // Refused rather than ignored, since a fixed value would contradict the bracket. Because
    // `vary` has been parsed by now, it is the exact name of an input.
    if (name == vary)
      throw py::type_error("solve_for() got the varied input '" + name + "' as a keyword argument; "
                           "its values come from the bracket");
    // InputValue returns a reference into rq.Fixed, so this replaces the default at that position.
    InputValue(rq.Fixed, i) = NumberArgument("argument " + name, value);
  }

  TTargetResult r;
  std::unique_ptr<TSolution> s;
  {
    // From here to the end of the block the Python arguments must not be used; their values have
    // been converted into rq.
    py::gil_scoped_release free;
    TSolutionGrid& g = ThreadGrid();
    r = SolveForTarget(rq, g);
    // Copies the grid as SolveForTarget leaves it, so after a success the grid must hold the
    // complete run of r.Case and not that of another trial.
    if (r.Found()) s = std::make_unique<TSolution>(r.Case, g, r.Outcome.Trials);
  }
  // `s` is null exactly when no solution was found. Every such failure is raised as
  // CalculationError itself, even when a run inside the bracket failed for a reason that solve()
  // reports with a class of its own.
  if (!s) Raise(Errors.Calculation, TargetMessage(r));
  return s;
}

// ---- read_results() ----

py::dict ReadResults(const py::object& path) {
  // Takes a str, bytes or path object and raises TypeError for anything else, so a file descriptor
  // number, which open() would accept, is refused before a file is opened.
  const py::object fileName = py::module_::import("os").attr("fspath")(path);
  // Python's own open() does the reading, so a missing or locked file gives the usual OSError
  // subclass with its file name.
  py::object f = py::module_::import("builtins").attr("open")(path, "rb");
  py::object bytes;
  try {
    bytes = f.attr("read")();
  } catch (...) {
    // Closes the file when reading fails and passes the original error on.
    f.attr("close")();
    throw;
  }
  f.attr("close")();
  char* data = nullptr;
  Py_ssize_t size = 0;
  // `data` points into the bytes object and is not a copy. `bytes` keeps it alive to the end of
  // the function, and since bytes never change, the parser can read them without the GIL.
  if (PyBytes_AsStringAndSize(bytes.ptr(), &data, &size) != 0) throw py::error_already_set();

  TResultsData r;
  try {
    py::gil_scoped_release free;
    r = ParseResults(std::string_view(data, static_cast<std::size_t>(size)));
  } catch (const TResultsReadError& e) {
    // The GIL is held again here, because leaving the inner block destroyed the release object
    // before this handler started. The text reads "file name: reason".
    const py::object error = py::handle(Errors.ResultsFile)(py::str(fileName) + py::str(": ") + py::str(e.what()));
    error.attr("filename") = fileName;
    error.attr("line") = e.Line();
    error.attr("ends_early") = e.EndsEarly();
    PyErr_SetObject(Errors.ResultsFile, error.ptr());
    throw py::error_already_set();
  }

  py::dict out;
  for (int i = 0; i < RequiredInputCount; ++i) {
    const std::string_view name = Inputs[static_cast<std::size_t>(i)].Name;
    // The loop takes the names from the table of inputs and the values by the same index, so a
    // name cannot get the value of another input.
    out[py::str(name.data(), name.size())] = InputValue(r.Inputs, i);
  }
  // The mark is a single char without a terminating zero, so its length has to be given.
  out["decimal_mark"] = py::str(&r.Mark, 1);
  out["x"] = ToArray(r.X);
  out["P"] = ToArray(r.P);
  out["dPdx"] = ToArray(r.DP);
  out["H"] = ToArray(r.H);
  // r.U is one flat list, row after row. With 11 velocities per row, 3 rows are 33 values and
  // become shape (3, 11); a count that does not fit makes reshape raise an error.
  out["U"] = ToArray(r.U).reshape({static_cast<py::ssize_t>(r.Rows()), py::ssize_t{TableVelocityColumns}});
  // Widened to 64 bits so that the array has the same integer type on each platform.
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

PYBIND11_MODULE(rollcoater, m) {
  using namespace rollcoater;
  py::options options;
  options.disable_enum_members_docstring();

  m.doc() =
      "The flow of a liquid in the gap of a reverse roll coater.\n"
      "\n"
      "Roll 1 (radius R1, surface speed U1 > 0) carries the liquid into the gap,\n"
      "roll 2 (R2, U2 < 0) turns the other way. The one-dimensional Reynolds\n"
      "equation is solved from the inlet stagnation point X2 to the film-split\n"
      "point X1 on a 0.01 cm grid. Units: cm, cm/s, Pa, Pa.s.\n"
      "\n"
      "solve() calculates one case, Solution holds the result as NumPy arrays and\n"
      "writes the program's results file; solve_for() finds the input that gives a\n"
      "wanted result.";
  m.attr("__version__") = ROLLCOATER_VERSION;

  const py::tuple calcBases = py::make_tuple(py::handle(PyExc_RuntimeError));
  // The empty tuples make `inputs` and `values` readable on an InputError that a script raises
  // itself. ValueError as the base lets callers catch bad inputs in the usual way.
  Errors.Input = NewErrorClass(m, "InputError",
                               "The inputs break a rule of the program; the message is the program's own.\n"
                               "Attributes: inputs (the names of the rule's inputs, such as (\"U1\", \"U2\"))\n"
                               "and values (their values, in the same order).",
                               py::make_tuple(py::handle(PyExc_ValueError)),
                               py::dict("inputs"_a = py::tuple(), "values"_a = py::tuple()));
  // Must be created before the three classes below, since underCalc takes the class from Errors.
  Errors.Calculation = NewErrorClass(m, "CalculationError",
                                     "The calculation of a valid case did not come to a result.", calcBases);
  const py::tuple underCalc = py::make_tuple(py::handle(Errors.Calculation));
  Errors.SplitNotFound = NewErrorClass(
      m, "SplitNotFound", "The search found no film-split point within its limits.", underCalc);
  Errors.RangeTooLong = NewErrorClass(
      m, "RangeTooLong", "The film-split search needed more than 6001 grid points.", underCalc);
  // Has two bases, so it is caught by `except CalculationError` as well as by `except
  // ArithmeticError`.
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

  // No constructor is bound, so scripts get a Solution only from solve() and solve_for(). The
  // class is registered before those functions so that the generated signature of solve() can show
  // its Python name.
  py::class_<TSolution>(m, "Solution",
                        "The result of one complete calculation (returned by solve()).\n"
                        "\n"
                        "The arrays are read-only copies: a later solve() leaves them as they are.")
      .def_property_readonly("R1", [](const TSolution& s) { return s.Case.R1; }, "Radius of roll 1, cm.")
      .def_property_readonly("R2", [](const TSolution& s) { return s.Case.R2; }, "Radius of roll 2, cm.")
      .def_property_readonly("U1", [](const TSolution& s) { return s.Case.U1; }, "Surface speed of roll 1, cm/s.")
      .def_property_readonly("U2", [](const TSolution& s) { return s.Case.U2; }, "Surface speed of roll 2, cm/s.")
      .def_property_readonly("H0", [](const TSolution& s) { return s.Case.H0; }, "Minimum gap, cm.")
      .def_property_readonly("X2", [](const TSolution& s) { return s.Case.X2; },
                             "Inlet stagnation point, cm.")
      .def_property_readonly("Mu", [](const TSolution& s) { return s.Case.Mu; }, "Viscosity, Pa.s.")
      .def_readonly("X1", &TSolution::X1, "Film-split position, cm.")
      .def_readonly("H1", &TSolution::H1, "Gap at the film split, cm.")
      .def_readonly("N", &TSolution::N, "Index of the last grid point; the grid has N + 1 points.")
      .def_readonly("Qr", &TSolution::Qr, "Flow rate carried over by roll 1, cm3/s per cm of width.")
      .def_readonly("Hr", &TSolution::Hr, "Film thickness carried over by roll 1, cm.")
      .def_readonly("trials", &TSolution::Trials, "Pressure marches the film-split search made.")
      .def_property_readonly("Pmax", [](const TSolution& s) { return s.Summary().Pmax; }, "Largest pressure, Pa.")
      .def_property_readonly("xPmax", [](const TSolution& s) { return s.Summary().xPmax; },
                             "First position of the largest pressure, cm.")
      .def_property_readonly("Pmin", [](const TSolution& s) { return s.Summary().Pmin; }, "Smallest pressure, Pa.")
      .def_property_readonly("xPmin", [](const TSolution& s) { return s.Summary().xPmin; },
                             "First position of the smallest pressure, cm.")
      .def_property_readonly("F", [](const TSolution& s) { return s.Summary().F; },
                             "Force that pushes the rolls apart, N per metre of width.")
      .def_property_readonly("Q", [](const TSolution& s) { return s.Summary().Q; },
                             "Net flow through the gap, (U1 + U2) H1 / 2, cm3/s per cm of width.")
      .def_property_readonly("Tau1max", [](const TSolution& s) { return s.Summary().Tau1max; },
                             "Largest shear stress on roll 1 (absolute value), Pa.")
      .def_property_readonly("Tau2max", [](const TSolution& s) { return s.Summary().Tau2max; },
                             "Largest shear stress on roll 2 (absolute value), Pa.")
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
      .def("write", &WriteResultsFile, "path"_a, "decimal_mark"_a = ".",
           "Writes the results file, byte for byte what rollcoater-cli writes for the same\n"
           "inputs: CR LF line ends, the viscosity label's mu in Shift_JIS. decimal_mark is\n"
           "\".\" or \",\". Raises OSError when the file cannot be written.")
      .def("__repr__", &SolutionRepr);

  // These defaults are written out here, while solve_for() takes its own from DefaultInputs(). The
  // two sets must agree, and the signature texts below repeat them.
  m.def("solve", &Solve, "R1"_a = 10.0, "R2"_a = 5.0, "U1"_a = 50.0, "U2"_a = -10.0, "H0"_a = 0.25,
        "X2"_a = -4.0, "Mu"_a = 0.05,
        "Calculates one case as rollcoater-cli does and returns a Solution.\n"
        "\n"
        "R1, R2: roll radii (cm); U1, U2: roll surface speeds (cm/s), U2 < 0 <= U1 and\n"
        "U1 > |U2|; H0: minimum gap (cm); X2: inlet stagnation point (cm), X2 < 0;\n"
        "Mu: viscosity (Pa.s). The defaults are the program's default case.\n"
        "\n"
        "Raises InputError for inputs the program rejects, SplitNotFound or\n"
        "RangeTooLong when the search fails, FloatError when an invalid operation,\n"
        "a division by zero or an overflow ends the calculation (for instance when\n"
        "|X2| is larger than the smaller radius). The GIL is released while it runs.");

  // The generated signature would name **kwargs; this one names the keywords.
  py::options sweepOptions;
  // Holds for the functions defined from here until signatures are enabled again. Their first
  // docstring line is the signature, written by hand, and has to be changed together with the
  // arguments.
  sweepOptions.disable_function_signatures();
  m.def("solve_for", &SolveFor, "quantity"_a, "target"_a, "vary"_a, "bracket"_a,
        "solve_for(quantity: str, target: float, vary: str, bracket: tuple[float, float], *, R1=10.0, R2=5.0, "
        "U1=50.0, U2=-10.0, H0=0.25, X2=-4.0, Mu=0.05) -> rollcoater.Solution\n"
        "\n"
        "Finds the value of the input `vary` (\"U2\", \"X2\", \"U1\" or \"H0\") inside\n"
        "`bracket` (lo, hi in either order) whose complete run gives `target` for\n"
        "`quantity` (\"Hr\", \"Qr\", \"H1\", \"X1\", \"Pmax\" or \"F\") within 1e-10\n"
        "relative, by Brent's method on the full calculation, and returns the\n"
        "Solution of that run (its inputs say the value found). The other inputs are\n"
        "keywords with the defaults of solve(); the varied one is not given.\n"
        "\n"
        "The quantities are smooth in U1 and U2. Over X2 and H0 they move in steps\n"
        "(of about 1e-5 cm in the input), as the film-split search stops at the\n"
        "first trial whose inlet pressure changes sign: a target inside a step has\n"
        "no solution, and the error says where the quantity jumps over it.\n"
        "\n"
        "Raises CalculationError with the message when the bracket holds no\n"
        "solution: both ends on the same side of the target, a run at an end or\n"
        "inside that fails or breaks an input rule, or a jump over the target.\n"
        "Raises ValueError for an unknown quantity or input name, a target that is\n"
        "not finite or a bracket of other than two items; TypeError for the varied\n"
        "input given as a keyword, an unknown keyword, or a target, bracket or input\n"
        "that is not a number. The GIL is released while it runs.");

  // `threads` is the only named parameter; the inputs arrive through **kwargs, so Sweep itself has
  // to check their names.
  m.def("sweep", &Sweep, "threads"_a = py::none(),
        "sweep(threads: int | None = None, *, R1=..., R2=..., U1=..., U2=..., H0=..., X2=..., Mu=...) -> dict\n"
        "\n"
        "Runs every combination of the given values, each case as solve() and\n"
        "rollcoater-cli run it, on `threads` worker threads (None: one per hardware\n"
        "thread) with the GIL released. Each keyword is R1, R2, U1, U2, H0, X2 or Mu\n"
        "with a number or a sequence of numbers; an input not given keeps the\n"
        "default of solve(). The cases come in the order R1, R2, U1, U2, H0, X2, Mu\n"
        "with Mu varying fastest, whatever the number of threads.\n"
        "\n"
        "Returns a dict of NumPy arrays, one entry per case, under the column names of\n"
        "rollcoater-sweep's CSV: R1 ... Mu, status (\"ok\", \"input\", \"split-not-found\",\n"
        "\"range-too-long\", \"float-error\"), message (the program's message, \"\" when\n"
        "ok), trials (also the marches of a failed search), N (-1 when not ok), X1, H1, Qr, Hr, Q, Pmax, xPmax, Pmin, xPmin,\n"
        "F, Tau1max, Tau2max (NaN when not ok). A failed case does not raise.");

  // read_results has no **kwargs, so its generated signature says enough.
  sweepOptions.enable_function_signatures();
  m.def("read_results", &ReadResults, "path"_a,
        "Reads a results file as the program writes it (CR LF or LF line ends, \".\" or\n"
        "\",\" as its decimal mark) and returns a dict: the inputs R1 ... Mu (floats),\n"
        "decimal_mark, the table as NumPy arrays x, P, dPdx, H and U (shape (rows, 11):\n"
        "the velocities at y = H * j / 20 for j = 0, 2, ..., 20), the inlet profile\n"
        "inlet_j, inlet_y, inlet_U (21 each), and Qr and Hr. The numbers are those the\n"
        "file shows, rounded as it shows them. Raises OSError when the file cannot be\n"
        "read and ResultsFileError when it is not a complete results file.");
}
