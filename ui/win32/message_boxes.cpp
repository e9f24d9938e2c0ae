/*
 * Shows the modal boxes and derives their caption. MessageBoxW offers no position, so ShowBox sets
 * a hook on its own thread just before the call, and CentreBox moves the box as it is activated
 * and then removes the hook.
 */
#include "ui/win32/message_boxes.h"

#include "ui/layout/app_title.h"
#include "ui/win32/screen_centring.h"
#include "ui/win32/wide_text.h"

namespace rollcoater {

namespace {

// Shared by ShowBox and CentreBox; null means that no hook is installed.
HHOOK Hook = nullptr;

// Centres the box on the screen when it is first activated.
LRESULT CALLBACK CentreBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    CentreOnScreen(reinterpret_cast<HWND>(wParam));
    // Removed at the first activation, so later activations leave the box where the user has moved
    // it.
    UnhookWindowsHookEx(Hook);
    Hook = nullptr;
    return 0;
  }
  return CallNextHookEx(Hook, code, wParam, lParam);
}

void ShowBox(HWND owner, const std::wstring& title, std::string_view text, UINT icon) {
  Hook = SetWindowsHookExW(WH_CBT, CentreBox, nullptr, GetCurrentThreadId());
  MessageBoxW(owner, Wide(text).c_str(), title.c_str(), MB_OK | icon);
  // Still set only when no activation came, for example because the box could not be created.
  if (Hook != nullptr) {
    UnhookWindowsHookEx(Hook);
    Hook = nullptr;
  }
}

}  // namespace

void ShowSimpleMessage(HWND owner, const std::wstring& title, std::string_view text) {
  ShowBox(owner, title, text, 0);
}

void ShowErrorReport(HWND owner, const std::wstring& title, std::string_view description) {
  ShowBox(owner, title, description, MB_ICONERROR);
}

std::wstring ProgramTitle() {
  std::wstring path(MAX_PATH, L'\0');
  // Cuts the buffer to the number of characters written.
  path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const std::u16string title = ApplicationTitle(std::u16string(name.begin(), name.end()), [](std::u16string_view rest) {
    std::wstring lower(rest.begin(), rest.end());
    if (!lower.empty()) CharLowerBuffW(lower.data(), DWORD(lower.size()));
    return std::u16string(lower.begin(), lower.end());
  });
  return std::wstring(title.begin(), title.end());
}

}  // namespace rollcoater
