#include "platform/process.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

namespace rollcoater {
namespace {

bool (*gInterruptHandler)() = nullptr;

extern "C" void OnInterruptSignal(int) {
  if (gInterruptHandler()) return;
  ::signal(SIGINT, SIG_DFL);
  ::raise(SIGINT);
}

}  // namespace

void ReportWriteFailuresAsErrors() {
  // Beyond a file-size limit (ulimit -f) a write then fails with EFBIG, and on
  // a closed pipe with EPIPE.
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
}

TProgramArguments::TProgramArguments(int argc, const char* const* argv) : pointers_(argv, argv + argc) {}

void HandleInterrupts(bool (*handler)()) {
  struct sigaction previous {};
  sigaction(SIGINT, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  gInterruptHandler = handler;
  struct sigaction onInterrupt {};
  onInterrupt.sa_handler = OnInterruptSignal;
  onInterrupt.sa_flags = SA_RESTART;
  sigemptyset(&onInterrupt.sa_mask);
  sigaction(SIGINT, &onInterrupt, nullptr);
}

void SetEnvironmentValue(const char* name, const char* value) {
  value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
}

bool IsProgressTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace rollcoater
