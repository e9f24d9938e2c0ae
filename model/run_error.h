#pragma once
// Errors that end a run at once. They are caught at the edge of the program
// (the window's OK handler, the command-line tool's main) and reported there.
#include <stdexcept>
#include <string>
#include <string_view>

namespace rollcoater {

class TRunError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The kind of a trapped floating-point error; when several flags are up,
// division by zero and overflow are named before the invalid operation they
// usually lead to. Underflow is no trap: it is the kind of the error raised
// when pressures that underflowed would decide the film-split search.
enum class TFloatFault { None, DivisionByZero, Overflow, Invalid, Underflow };

// A trapped floating-point error: invalid operation, division by zero or overflow.
class TFloatError : public TRunError {
public:
  TFloatError(TFloatFault fault, const std::string& what) : TRunError(what), fault_(fault) {}
  explicit TFloatError(const std::string& what) : TRunError(what) {}  // kind not known: None
  TFloatFault Fault() const { return fault_; }

private:
  TFloatFault fault_ = TFloatFault::None;
};

// Writing to an open results file failed (for example a full disk).
class TWriteError : public TRunError {
public:
  using TRunError::TRunError;
};

// Text from outside the program (a file name, a system message) made safe to
// show in a message: control characters become \n, \t, \r or \xHH. Text
// without control characters comes back as it is, so escaping twice does no harm.
inline std::string PrintableText(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b != 0x7F) {
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\r') {
      out += "\\r";
    } else {
      out += "\\x";
      out += Hex[b >> 4];
      out += Hex[b & 0xF];
    }
  }
  return out;
}

}  // namespace rollcoater
