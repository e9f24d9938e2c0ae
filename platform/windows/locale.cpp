#include "platform/locale.h"

#include <windows.h>

namespace rollcoater {

char SystemDecimalMark() {
  // The thread locale's decimal separator, with the user's own choice from
  // the Region settings where the locale is the user's.
  wchar_t mark[8] = {};
  const int n = GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, mark, 8);
  // n counts the terminating zero.
  if (n == 2 && mark[0] > 0 && mark[0] < 0x80) return static_cast<char>(mark[0]);
  return '.';
}

}  // namespace rollcoater
