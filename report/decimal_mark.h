#pragma once
// The one process-wide decimal separator, following the user's regional settings.

namespace rollcoater {

// The separator every real-number text uses by default; "." until set.
char DecimalMark();
void SetDecimalMark(char mark);

// The LC_NUMERIC decimal point of the user's environment, read without
// touching the process's own locale; "." when it is not a single byte.
char UserDecimalMark();

// DecimalMark := UserDecimalMark(). Called at start-up and whenever the
// program is told that the regional settings changed.
void ReloadDecimalMark();

}  // namespace rollcoater
