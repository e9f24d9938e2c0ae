#include "report/decimal_mark.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace rollcoater {
namespace {
char gDecimalMark = '.';
}

char DecimalMark() { return gDecimalMark; }

void SetDecimalMark(char mark) { gDecimalMark = mark; }

char UserDecimalMark() {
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

void ReloadDecimalMark() { gDecimalMark = UserDecimalMark(); }

}  // namespace rollcoater
