#pragma once
// Errors that end a run at once. They are caught at the edge of the program
// (the window's OK handler, the command-line tool's main) and reported there.
#include <stdexcept>
#include <string>

namespace rollcoater {

class TRunError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A trapped floating-point error: invalid operation, division by zero or overflow.
class TFloatError : public TRunError {
public:
  using TRunError::TRunError;
};

// Writing to an open results file failed (for example a full disk).
class TWriteError : public TRunError {
public:
  using TRunError::TRunError;
};

}  // namespace rollcoater
