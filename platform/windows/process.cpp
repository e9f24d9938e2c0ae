#include "platform/process.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <stdlib.h>

#include <atomic>

#include "platform/windows/utf16.h"

namespace rollcoater {
namespace {

std::atomic<bool (*)()> gInterruptHandler{nullptr};

// Runs on a thread of its own that Windows starts for the Ctrl+C. FALSE
// passes it on to the default handler, which ends the program.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  bool (*handler)() = gInterruptHandler.load();
  return handler != nullptr && handler() ? TRUE : FALSE;
}

}  // namespace

void ReportWriteFailuresAsErrors() {
  // Windows has no signal for a failed write: the call returns its error. The
  // standard streams are set to binary: text mode would add a CR before every
  // LF, and the results file's CR LF would come out as CR CR LF.
  ::_setmode(0, _O_BINARY);
  ::_setmode(1, _O_BINARY);
  ::_setmode(2, _O_BINARY);
}

TProgramArguments::TProgramArguments(int argc, const char* const* argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    pointers_.assign(argv, argv + argc);
    return;
  }
  for (int i = 0; i < count; ++i) texts_.push_back(ToUtf8(wide[i]));
  LocalFree(wide);
  for (const std::string& text : texts_) pointers_.push_back(text.c_str());
}

void HandleInterrupts(bool (*handler)()) {
  // A program started with Ctrl+C ignored (a new process group) never gets
  // CTRL_C_EVENT, so the handler leaves that as it is.
  gInterruptHandler.store(handler);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

void SetEnvironmentValue(const char* name, const char* value) {
  // An empty value removes the variable.
  ::_putenv_s(name, value != nullptr ? value : "");
}

bool IsProgressTerminal(int fd) {
  const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return false;
  // Consoles since Windows 10 act on the escape sequences once asked to.
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace rollcoater
