/*
 * Keeps the mark in one variable; setting or reloading it affects later reads, not texts already
 * made.
 */
#include "report/decimal_mark.h"

#include "platform/locale.h"

namespace rollcoater {
namespace {
char gDecimalMark = '.';
}

char DecimalMark() { return gDecimalMark; }

void SetDecimalMark(char mark) { gDecimalMark = mark; }

char UserDecimalMark() { return SystemDecimalMark(); }

void ReloadDecimalMark() { gDecimalMark = UserDecimalMark(); }

}  // namespace rollcoater
