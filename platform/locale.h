#pragma once
// The user's regional settings as the system keeps them.

namespace rollcoater {

// The decimal mark of the user's numbers: LC_NUMERIC's radix character from
// the environment (LC_ALL, LC_NUMERIC, LANG) on Linux, the thread locale's
// LOCALE_SDECIMAL on Windows. "." when it is not a single byte.
char SystemDecimalMark();

}  // namespace rollcoater
