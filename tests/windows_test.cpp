// What only Windows has: the thread locale's decimal mark, the NUL device.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "report/decimal_mark.h"
#include "report/posix_file.h"

namespace rollcoater {
namespace {

TEST(Windows, DecimalMarkFollowsTheThreadLocale) {
  // The locale belongs to the thread, which the other tests share, so the old one is put back at
  // the end.
  const LCID before = GetThreadLocale();
  struct Row {
    LANGID language;
    char mark;
  } rows[] = {{MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), ','},
              {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), ','},
              {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), '.'},
              {MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), '.'}};
  for (const Row& r : rows) {
    ASSERT_TRUE(SetThreadLocale(MAKELCID(r.language, SORT_DEFAULT))) << r.language;
    EXPECT_EQ(UserDecimalMark(), r.mark) << r.language;
  }
  SetThreadLocale(before);
}

// Windows opens this name as a device whatever the current folder is, so a successful open proves
// nothing; the reader has to turn it down by its kind.
TEST(Windows, TheNulDeviceIsNoRegularFile) {
  std::string out;
  EXPECT_EQ(ReadRegularFile("NUL", 100, out), NotARegularFile);
}

}  // namespace
}  // namespace rollcoater
