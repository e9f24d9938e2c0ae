// The file helper of the results writer, the reader and the sweep's output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "report/posix_file.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

TEST(PosixFile, WritesEverythingAndReadsItBackWithinTheLimit) {
  const TTempFolder folder("rollcoater-file");
  const std::string path = (folder.Path() / "f.txt").string();
  const std::string text(200000, 'x');  // more than one read buffer
  {
    TFileDescriptor f = TFileDescriptor::Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.WriteAll(text), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_FALSE(f.IsOpen());
  }
  std::string back = "<";
  EXPECT_EQ(TFileDescriptor::Open(path, O_RDONLY).ReadAll(back, text.size()), 0);
  EXPECT_EQ(back, "<" + text);
  std::string cut;
  EXPECT_EQ(TFileDescriptor::Open(path, O_RDONLY).ReadAll(cut, text.size() - 1), EFBIG);

  EXPECT_FALSE(TFileDescriptor::Open((folder.Path() / "none" / "f").string(), O_RDONLY).IsOpen());
  EXPECT_EQ(errno, ENOENT);
}

TEST(PosixFile, FailuresAreTheirErrno) {
  TFileDescriptor full = TFileDescriptor::Open("/dev/full", O_WRONLY);
  ASSERT_TRUE(full.IsOpen());
  EXPECT_EQ(full.WriteAll("x"), ENOSPC);
  EXPECT_EQ(full.WriteAll(""), 0);  // nothing to write cannot fail
  TFileDescriptor closed(-1);
  EXPECT_EQ(closed.Close(), 0);
}

TEST(PosixFile, ABorrowedDescriptorStaysOpen) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  {
    TFileDescriptor borrowed(pipeEnds[1], false);
    EXPECT_EQ(borrowed.WriteAll("ab"), 0);
    EXPECT_EQ(borrowed.Close(), 0);
  }
  EXPECT_EQ(::write(pipeEnds[1], "c", 1), 1);  // still open
  {
    TFileDescriptor moved = TFileDescriptor(pipeEnds[1]);
    TFileDescriptor owner = std::move(moved);
    EXPECT_FALSE(moved.IsOpen());  // NOLINT: moved from on purpose
  }
  std::string got;
  EXPECT_EQ(TFileDescriptor(pipeEnds[0]).ReadAll(got, 10), 0);  // the writing end was closed once, by `owner`
  EXPECT_EQ(got, "abc");
}

}  // namespace
}  // namespace rollcoater
