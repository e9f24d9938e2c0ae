#include "platform/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace rollcoater {
namespace {

// The locale the environment names for numbers, as setlocale reads it.
std::string_view NumericLocaleName() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  return "C";
}

}  // namespace

char SystemDecimalMark() {
  // The C and POSIX locales and C.UTF-8 use ".": no locale files need reading.
  if (const std::string_view name = NumericLocaleName(); name == "C" || name == "POSIX" || name.starts_with("C."))
    return '.';
  // A private locale object built from the environment (LC_ALL, LC_NUMERIC,
  // LANG); the process's own locale is left as it is.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  char mark = '.';
  if (radix != nullptr && std::strlen(radix) == 1) mark = radix[0];
  freelocale(loc);
  return mark;
}

}  // namespace rollcoater
