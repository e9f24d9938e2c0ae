#include "platform/process.h"

#include <signal.h>
#include <unistd.h>

namespace rollcoater {
namespace {

void (*gInterruptHandler)() = nullptr;

extern "C" void OnInterruptSignal(int) { gInterruptHandler(); }

}  // namespace

void ReportWriteFailuresAsErrors() {
  // Beyond a file-size limit (ulimit -f) a write then fails with EFBIG, and on
  // a closed pipe with EPIPE.
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
}

TProgramArguments::TProgramArguments(int argc, const char* const* argv) : pointers_(argv, argv + argc) {}

void OnFirstInterrupt(void (*handler)()) {
  struct sigaction previous {};
  sigaction(SIGINT, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  gInterruptHandler = handler;
  struct sigaction onInterrupt {};
  onInterrupt.sa_handler = OnInterruptSignal;
  // SA_RESETHAND: the second Ctrl+C finds the default action again.
  onInterrupt.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&onInterrupt.sa_mask);
  sigaction(SIGINT, &onInterrupt, nullptr);
}

bool IsProgressTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace rollcoater
