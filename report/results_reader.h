#pragma once
// Reads a results file back: the input section (with the flow behaviour index
// of a power-law run), the table from the inlet to
// the film split, the inlet profile and the carried-over film. Accepts what
// the writer produces (CR LF or LF line ends, the Shift_JIS mu, "." or "," as
// the decimal mark the file uses) and nothing else; never reads the process locale.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/coater_case.h"
#include "model/run_error.h"

namespace rollcoater {

inline constexpr int TableVelocityColumns = 11;  // U0..U10 at y = H*j/20, j = 0, 2, ..., 20
inline constexpr int InletProfileLines = 21;     // j = 0..20

// Everything a complete results file holds, one vector entry per table row
// (X, P, DP, H) or per inlet-profile line (InletJ, InletY, InletU).
struct TResultsData {
  char Mark = '.';          // the decimal mark the file uses
  TCoaterCase Inputs;       // the seven inputs and n (1 when the file has no line for it); FileName is the path read ("" for a text)
  std::vector<double> X;    // positions, cm, inlet first
  std::vector<double> P;    // pressures, Pa
  std::vector<double> DP;   // pressure gradients, Pa/cm
  std::vector<double> H;    // gaps, cm
  std::vector<double> U;    // velocities, cm/s: Rows() x 11, row-major (U0..U10 of a row together)
  std::vector<int> InletJ;      // 0..20
  std::vector<double> InletY;   // heights above roll 1 at the inlet, cm
  std::vector<double> InletU;   // velocities there, cm/s
  double Qr = 0;            // carried-over flow rate, cm3/s per cm
  double Hr = 0;            // carried-over film thickness, cm

  std::size_t Rows() const { return X.size(); }
  // Velocity of table row `row` in column `column` (0..10, that is U0..U10).
  double Velocity(std::size_t row, int column) const {
    return U[row * TableVelocityColumns + static_cast<std::size_t>(column)];
  }
};

// A text that is not a complete results file, or a file that cannot be read.
// Line() is 1-based, 0 when the file as a whole failed (cannot be opened, too
// large, not a regular file).
class TResultsReadError : public TRunError {
public:
  TResultsReadError(std::string path, int line, std::string expected, std::string found);
  // The file cannot be opened or read: `err` is the errno that says why.
  TResultsReadError(std::string path, int err);
  // The errno of a file that cannot be opened or read, else 0.
  int Errno() const { return errno_; }
  const std::string& Path() const { return path_; }
  int Line() const { return line_; }
  const std::string& Expected() const { return expected_; }
  const std::string& Found() const { return found_; }
  // True when the bytes are the start of a results file that ends early: the
  // program is still writing it, or the run failed after the input section.
  bool EndsEarly() const { return endsEarly_; }
  // True when the file holds the input section and nothing after it.
  bool InputSectionOnly() const { return inputOnly_; }
  void SetEndsEarly(bool inputSectionOnly) {
    endsEarly_ = true;
    inputOnly_ = inputSectionOnly;
  }

private:
  std::string path_;
  int line_;
  std::string expected_;
  std::string found_;
  bool endsEarly_ = false;
  bool inputOnly_ = false;
  int errno_ = 0;
};

// The bytes of a results file. Throws TResultsReadError naming the first line
// that is not what the writer puts there (path "" in the error).
TResultsData ParseResults(std::string_view bytes);

// The limits of every reading of a results file: a regular file (a FIFO or a
// device is refused at once, without waiting or reading) of at most this many
// bytes. The largest table the grid allows is about 700 kB of text.
inline constexpr std::size_t MaxResultsFileBytes = 16u << 20;

// The bytes of the file at `path` within those limits. Throws TResultsReadError:
// with Errno() when it cannot be opened or read (EISDIR for a folder), line 0
// when it is no regular file or too large.
std::string ReadResultsBytes(const std::string& path);

// Reads and parses the file at `path`. Throws TResultsReadError.
TResultsData ReadResultsFile(const std::string& path);

}  // namespace rollcoater
