#include "ui/windows/app_title.h"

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
      {"rollcoater", "rollcoater"},                 // the first letter keeps its case
      {"/usr/local/bin/rollcoater", "rollcoater"},
      {"/opt/RollCoater", "Rollcoater"},            // later capitals lowered
      {"/opt/ROLLCOATER", "Rollcoater"},
      {"/opt/Rollcoater.bin", "Rollcoater"},        // from the first full stop on
      {"/opt/Roll.coater.exe", "Roll"},
      {"/home/a.b/rollcoater", "rollcoater"},       // full stops of folders do not count
      {"/opt/.hidden", ""},
      {"/opt/x", "x"},
      {"/opt/R2-D2_Calc", "R2-d2_calc"},
  };
  for (const TTitleCase& c : cases)
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(c.Path)), QString::fromUtf8(c.Title)) << c.Path;
}

}  // namespace
}  // namespace rollcoater
