#pragma once
// What a command-line program sets up at its start.
#include <string>
#include <vector>

namespace rollcoater {

// A write that fails (a full disk, a closed pipe, a file-size limit) returns
// its error to the caller instead of a signal ending the program, and the
// standard streams pass bytes unchanged (no CR added before LF on Windows).
void ReportWriteFailuresAsErrors();

// main's argc and argv in UTF-8: on Windows read again as UTF-16 from the
// command line, since argv holds the ANSI code page's bytes and loses every
// character outside it (a file name in another script).
class TProgramArguments {
public:
  TProgramArguments(int argc, const char* const* argv);
  int Count() const { return static_cast<int>(pointers_.size()); }
  const char* const* Values() const { return pointers_.data(); }

private:
  std::vector<std::string> texts_;
  std::vector<const char*> pointers_;
};

// Every Ctrl+C calls `handler` (from a signal handler or another thread: it
// may only use atomics and RemoveFile); when it returns false the program ends
// at once, as by a Ctrl+C it does not handle. A Ctrl+C that the program was
// started ignoring stays ignored.
void HandleInterrupts(bool (*handler)());

// Sets the environment variable `name` to `value`, or with nullptr removes it.
void SetEnvironmentValue(const char* name, const char* value);

// True when `fd` is a terminal (a console on Windows), set up for the
// escape sequences "\r" and "\x1b[K" that redraw a progress line.
bool IsProgressTerminal(int fd);

}  // namespace rollcoater
