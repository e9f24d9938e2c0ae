#include "report/results_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "model/run_error.h"
#include "report/number_text.h"

namespace rollcoater {
namespace {

constexpr std::string_view Crlf = "\r\n";

// An open file descriptor, closed on every path out.
class TFileDescriptor {
public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  // Closes now and tells how it went: 0 or the errno of close.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

private:
  int fd_;
};

// Writes all of text to the open file and closes it.
void WriteAllAndClose(TFileDescriptor& file, const std::string& text, const std::string& fileName) {
  const char* p = text.data();
  std::size_t left = text.size();
  int err = 0;
  while (left > 0) {
    const ssize_t n = ::write(file.Get(), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  const int closeErr = file.Close();
  if (err == 0) err = closeErr;
  if (err != 0)
    throw TWriteError("Writing the results file \"" + PrintableText(fileName) + "\" failed: " + std::strerror(err));
}

bool AppendToExisting(const std::string& fileName, const std::string& text) {
  TFileDescriptor file(::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!file.IsOpen()) return false;
  WriteAllAndClose(file, text, fileName);
  return true;
}

void AppendLine(std::string& out, std::string_view label, double v, int P, int D, char mark) {
  out += label;
  AppendFixed(out, v, P, D, mark);
  out += Crlf;
}

// One blank before a negative number, two before any other, so that the first
// digits line up.
void AppendSigned(std::string& out, double v, char mark) {
  out += v >= 0 ? "  " : " ";
  AppendExponent(out, v, 3, 2, mark);
}

}  // namespace

std::string InputSectionText(const TCoaterCase& c, char mark) {
  std::string s;
  s += Crlf;
  s += "[INPUT DATA]";
  s += Crlf;
  AppendLine(s, "  Roll Radius R1 (cm)             = ", c.R1, 7, 3, mark);
  AppendLine(s, "  Roll Radius R2 (cm)             = ", c.R2, 7, 3, mark);
  AppendLine(s, "  Roll Speed U1 (cm/s)            = ", c.U1, 6, 3, mark);
  AppendLine(s, "  Roll Speed U2 (cm/s)            = ", c.U2, 6, 3, mark);
  AppendLine(s, "  Minimum Gap H0 (cm)             = ", c.H0, 7, 4, mark);
  AppendLine(s, "  Inlet Stagnation Point X2 (cm)  = ", c.X2, 7, 4, mark);
  // The Greek mu is written in Shift_JIS, whatever the system's code page.
  AppendLine(s, "  Viscosity \x83\xCA(Pa.s)              = ", c.Mu, 8, 4, mark);
  s += Crlf;
  return s;
}

std::string ResultsHeaderText() {
  std::string s = "[SIMULATION RESULTS]";
  s += Crlf;
  s += "  X       P        dP/dx     H       U0     U1     U2     U3     U4     U5     U6     U7     U8     U9    U10";
  s += Crlf;
  s += " (cm)    (Pa)     (Pa/cm)   (cm)    <-------------------------------(cm/s)-----------------------------------> ";
  s += Crlf;
  return s;
}

std::string ResultsText(const TSolutionGrid& g, char mark) {
  std::string s;
  s.reserve(static_cast<std::size_t>(g.N + 1) * 113 + 1200);
  for (int k = 0; k <= g.N; ++k) {
    AppendRight(s, g.X[k], 5, 2, mark);
    AppendSigned(s, g.P[k], mark);
    AppendSigned(s, g.DP[k], mark);
    s += "  ";
    AppendRight(s, g.H[k], 5, 3, mark);
    s += "  ";
    for (int j = 0; j < ProfilePoints; j += 2) {
      AppendRight(s, g.U[k][j], 6, 2, mark);
      s += ' ';
    }
    s += Crlf;
  }
  s += Crlf;
  s += "[Velocity Distribution at Inlet]";
  s += Crlf;
  s += "         Y           U";
  s += Crlf;
  s += "       (cm)        (cm/s)";
  s += Crlf;
  for (int j = 0; j < ProfilePoints; ++j) {
    if (j < 10) s += ' ';
    s += FormatInteger(j);
    s += "   ";
    // The height is formatted from the extended value, not rounded to double.
    AppendExponent(s, (static_cast<long double>(g.H[0]) / 20) * j, 4, 2, mark);
    s += "    ";
    AppendRight(s, g.U[0][j], 6, 2, mark);
    s += Crlf;
  }
  s += Crlf;
  AppendLine(s, "Carried Over Flow Rate Qr (cm3/s.cm)          =  ", g.Qr, 7, 4, mark);
  AppendLine(s, "Carried Over Film Thickness Hr (cm)           =  ", g.Hr, 7, 5, mark);
  return s;
}

bool WriteInputData(const TCoaterCase& c, char mark) {
  // The text first: nothing that can fail comes between truncating the file and writing it.
  const std::string text = InputSectionText(c, mark);
  TFileDescriptor file(::open(c.FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file.IsOpen()) return false;
  WriteAllAndClose(file, text, c.FileName);
  return true;
}

bool WriteResultsHeader(const TCoaterCase& c) { return AppendToExisting(c.FileName, ResultsHeaderText()); }

bool WriteResults(const TCoaterCase& c, const TSolutionGrid& g, char mark) {
  return AppendToExisting(c.FileName, ResultsText(g, mark));
}

}  // namespace rollcoater
