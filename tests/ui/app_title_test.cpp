#include "ui/app_title.h"

#include <gtest/gtest.h>

#include "tests/ui/qt_test_support.h"

namespace rollcoater {
namespace {

struct TTitleCase {
  const char* Path;
  const char* Title;
};

TEST(ApplicationTitle, FromProgramFileName) {
  const TTitleCase cases[] = {
      {"rollcoater", "Rollcoater"},
      {"/usr/local/bin/rollcoater", "Rollcoater"},
      {"/opt/RollCoater", "Rollcoater"},           // later capitals lowered
      {"/opt/ROLLCOATER", "Rollcoater"},
      {"/opt/rollcoater.bin", "Rollcoater"},       // from the first full stop on
      {"/opt/roll.coater.exe", "Roll"},
      {"/home/a.b/rollcoater", "Rollcoater"},      // full stops of folders do not count
      {"/opt/.hidden", ""},
      {"/opt/x", "X"},
      {"/opt/r2-d2_Calc", "R2-d2_calc"},
  };
  for (const TTitleCase& c : cases)
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(c.Path)), QString::fromUtf8(c.Title)) << c.Path;
}

}  // namespace
}  // namespace rollcoater
