// The reader's limits at files that are no regular files: FIFOs and the
// /dev devices, which only POSIX systems have (tests/CMakeLists.txt).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "report/results_reader.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

namespace fs = std::filesystem;

// Every reading keeps the same limits, and refuses at once what it cannot
// read: nothing waits for a FIFO's writer or reads a device without end.
TEST(ResultsReader, OnlyRegularFilesOfAtMost16MiB) {
  const fs::path dir = fs::temp_directory_path() / ("rollcoater-limits-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string fifo = (dir / "fifo").string(), big = (dir / "big.txt").string(), full = (dir / "full.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string largest = ReadFile(ROLLCOATER_GOLDEN_DEFAULT);
  largest.resize(MaxResultsFileBytes, ' ');
  std::ofstream(full, std::ios::binary) << largest;
  std::ofstream(big, std::ios::binary) << largest << ' ';
  struct TCase {
    std::string path;
    int err;            // the errno, or 0
    const char* found;  // part of what it says was found
  } cases[] = {
      {(dir / "missing.txt").string(), ENOENT, "No such file"},
      {dir.string(), EISDIR, "Is a directory"},
      {fifo, 0, "not a regular file"},
      {"/dev/zero", 0, "not a regular file"},
      {"/dev/null", 0, "not a regular file"},
      {big, 0, "a larger file"},
  };
  for (const TCase& t : cases) {
    try {
      ReadResultsBytes(t.path);
      ADD_FAILURE() << t.path << " read";
    } catch (const TResultsReadError& e) {
      EXPECT_EQ(e.Errno(), t.err) << e.what();
      EXPECT_EQ(e.Line(), 0) << e.what();
      EXPECT_NE(e.Found().find(t.found), std::string::npos) << e.what();
      EXPECT_FALSE(e.EndsEarly()) << e.what();
    }
  }
  EXPECT_EQ(ReadResultsBytes(full).size(), MaxResultsFileBytes);  // exactly the limit is read
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rollcoater
