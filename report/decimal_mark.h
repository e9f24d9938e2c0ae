#pragma once
// The one process-wide decimal separator, following the user's regional settings.

namespace rollcoater {

// The separator every real-number text uses by default; "." until set.
char DecimalMark();
void SetDecimalMark(char mark);

// The decimal mark of the user's regional settings (platform/locale.h): the
// LC_NUMERIC decimal point of the environment, read without touching the
// process's own locale, on Linux; the thread locale's LOCALE_SDECIMAL on
// Windows. "." when it is not a single byte.
char UserDecimalMark();

// DecimalMark := UserDecimalMark(). Called at start-up and whenever the
// program is told that the regional settings changed.
void ReloadDecimalMark();

}  // namespace rollcoater
