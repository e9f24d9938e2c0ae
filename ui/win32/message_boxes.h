#pragma once
// The two modal boxes of the program: the simple message box (text only) and
// the default error report (the error icon). Both have one OK button that
// Enter and Escape press, are captioned with the application title and stand
// centred on the screen; the window that opened them is disabled meanwhile.
#include <windows.h>

#include <string>
#include <string_view>

namespace rollcoater {

void ShowSimpleMessage(HWND owner, const std::wstring& title, std::string_view text);

void ShowErrorReport(HWND owner, const std::wstring& title, std::string_view description);

// The program file's name as the application title: "rollcoater.exe" gives "rollcoater".
std::wstring ProgramTitle();

}  // namespace rollcoater
