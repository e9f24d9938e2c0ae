// Output files: whole or not there, written through links to regular files,
// refused for anything else; every failure named and its temporary file gone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "report/output_file.h"
#include "small_file_system.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

namespace fs = std::filesystem;

// The names in `dir`, to show that no temporary file stayed behind.
std::vector<std::string> Names(const fs::path& dir) {
  // directory_iterator gives entries in no fixed order, so they are sorted; expected lists in the
  // tests must be in sorted order too.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The error WriteOutputFile throws, or none.
std::optional<TOutputFileError> Failure(const fs::path& path, const std::string& bytes) {
  // Only TOutputFileError becomes a value. Another exception type passes through and fails the
  // test, so a wrong type is not taken for a reported failure.
  try {
    WriteOutputFile(path.string(), bytes);
  } catch (const TOutputFileError& e) {
    return e;
  }
  return std::nullopt;
}

// Gives each test its own temporary folder, so the name lists compared below hold only what that
// test made.
class OutputFile : public testing::Test {
protected:
  const TTempFolder folder{"rollcoater-output"};
  // Bound to a path held by `folder`, so it must stay declared after it: members are initialised
  // in declaration order.
  const fs::path& dir = folder.Path();
};

TEST_F(OutputFile, ReplacesAFileWholeAndKeepsItsPermissions) {
  const fs::path p = dir / "out.csv";
  // The unnamed stream closes at the end of the statement, so the bytes are on file before the
  // next step. 5000 old bytes against 4 new ones: a tail left by overwriting in place would show
  // in ReadFile.
  std::ofstream(p) << std::string(5000, 'x');
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(Failure(p, "a,b\n"));
  EXPECT_EQ(ReadFile(p), "a,b\n");
  EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(Failure(dir / "new.csv", ""));  // an empty file is a file too
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"new.csv", "out.csv"}));
}

TEST_F(OutputFile, ALinkToARegularFileIsWrittenThrough) {
  fs::create_directory(dir / "data");
  std::ofstream(dir / "data" / "real.csv") << "old";
  // Relative targets resolve from the link's own folder, not the working directory. chain.csv
  // therefore reaches data/real.csv in two steps, through link.csv.
  fs::create_symlink("data/real.csv", dir / "link.csv");
  fs::create_symlink("link.csv", dir / "chain.csv");
  fs::create_symlink("data/later.csv", dir / "dangling.csv");
  EXPECT_FALSE(Failure(dir / "link.csv", "one"));
  // is_symlink looks at the link itself, so this fails if a rename had put a regular file in the
  // link's place.
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(ReadFile(dir / "data" / "real.csv"), "one");
  EXPECT_FALSE(Failure(dir / "chain.csv", "two"));
  EXPECT_TRUE(fs::is_symlink(dir / "chain.csv"));
  EXPECT_EQ(ReadFile(dir / "data" / "real.csv"), "two");
  // A link to nothing yet: the file it names is made.
  EXPECT_FALSE(Failure(dir / "dangling.csv", "three"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.csv"));
  EXPECT_EQ(ReadFile(dir / "data" / "later.csv"), "three");
  EXPECT_EQ(Names(dir / "data"), (std::vector<std::string>{"later.csv", "real.csv"}));
}

TEST_F(OutputFile, WhatIsNoRegularFileIsRefusedAndKept) {
  fs::create_directory(dir / "folder");
  // Opening a FIFO for writing normally blocks until a reader appears, and none does here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/null", dir / "device-link");
  fs::create_symlink("folder", dir / "folder-link");
  // A link that names itself never resolves, which the system reports as ELOOP.
  fs::create_symlink("loop", dir / "loop");
  std::ofstream(dir / "read-only") << "keep";
  fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::group_read);
  struct Row {
    std::string name;
    std::string cause;
  } rows[] = {
      {"folder", "a folder, not a file"},
      {"folder/", "a folder, not a file"},
      {"fifo", "not a regular file (a device, a FIFO or a socket)"},
      {"device-link", "not a regular file (a device, a FIFO or a socket)"},
      {"folder-link", "a folder, not a file"},
      {"loop", std::strerror(ELOOP)},
      {"read-only", std::strerror(EACCES)},  // even for root: replacing it would override its mode
      {"missing/out.csv", std::strerror(ENOENT)},
  };
  // Taken after the setup, so the later comparison shows any entry added or removed by the refused
  // writes.
  const std::vector<std::string> before = Names(dir);
  for (const Row& r : rows) {
    const auto e = Failure(dir / r.name, "x");
    ASSERT_TRUE(e) << r.name;
    EXPECT_EQ(e->Cause(), r.cause) << r.name;
    // The message names the path as the caller gave it: for device-link that is the link, not
    // /dev/null.
    EXPECT_EQ(std::string(e->what()), "cannot write " + (dir / r.name).string() + ": " + r.cause);
  }
  EXPECT_EQ(Names(dir), before);
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(ReadFile(dir / "read-only"), "keep");
  // Passed bare, because `dir / ""` would name the folder instead of an empty path.
  const auto empty = Failure("", "x");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Errno(), ENOENT);
}

TEST_F(OutputFile, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
  // 16 << 10 is 16384 bytes; the 65536 bytes written below are four times that and cannot fit.
  const TSmallFileSystem small(dir / "small", 16 << 10);
  if (!small.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const fs::path p = small.Path() / "out.csv";
  std::ofstream(p) << "old";
  const auto e = Failure(p, std::string(64 << 10, 'x'));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Errno(), ENOSPC);
  EXPECT_EQ(std::string(e->what()), "cannot write " + p.string() + ": No space left on device");
  EXPECT_EQ(ReadFile(p), "old");
  EXPECT_EQ(Names(small.Path()), std::vector<std::string>{"out.csv"});

  // The streaming form: the pieces that fit, then the one that does not.
  {
    TOutputFile out(p.string());
    out.Write("a,b\n");
    EXPECT_THROW(out.Write(std::string(64 << 10, 'y')), TOutputFileError);
    // The failure sticks: Commit after a failed Write throws too, so the 4 bytes that did fit
    // never replace the old file.
    EXPECT_THROW(out.Commit(), TOutputFileError);
  }
  EXPECT_EQ(ReadFile(p), "old");
  EXPECT_EQ(Names(small.Path()), std::vector<std::string>{"out.csv"});
}

TEST_F(OutputFile, AFileSizeLimitIsEfbigNotASignal) {
  // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with
  // EFBIG.
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit drops, to 100 bytes against the 1000 written. The hard limit stays, since
  // an unprivileged process could not raise it again.
  const rlimit limit{100, saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto e = Failure(dir / "out.csv", std::string(1000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  // Checked only after limit and signal are restored, as a failing ASSERT returns at once and
  // would leave both changed for later tests.
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Errno(), EFBIG);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(OutputFile, AStreamNotCommittedLeavesNothing) {
  const fs::path p = dir / "rows.csv";
  std::ofstream(p) << "old";
  {
    TOutputFile out(p.string());
    out.Write("1\n");
    EXPECT_TRUE(fs::exists(out.TemporaryPath()));
    // A rename works only within one file system, which a temporary file beside its target
    // ensures.
    EXPECT_EQ(fs::path(out.TemporaryPath()).parent_path(), dir);
  }
  // Read after the block, when `out` has been destroyed without Commit.
  EXPECT_EQ(ReadFile(p), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"rows.csv"});
  {
    TOutputFile out(p.string());
    out.Write("1\n");
    out.Write("2\n");
    out.Commit();
  }
  EXPECT_EQ(ReadFile(p), "1\n2\n");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"rows.csv"});
}

}  // namespace
}  // namespace rollcoater
