// The platform layer alike on every system: file names in any script, bytes
// written and read unchanged, the x87 precision of a calculating thread.
#include <gtest/gtest.h>
#include <fcntl.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/float_precision.h"
#include "report/posix_file.h"
#include "test_cases.h"

namespace rollcoater {
namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

TEST(Platform, FileNamesInAnyScriptAndBytesUnchanged) {
  const TTempFolder folder("rollcoater-names");
  const std::string bytes = "\r\nline\r\nlast\n\x1a end";  // CR LF, a lone LF, Ctrl+Z
  for (const std::string name : {"Ergebnis-\xC3\xBC.txt", "\xE7\xB5\x90\xE6\x9E\x9C.txt",
                                 "\xD1\x80\xD0\xB5\xD0\xB7 \xCE\xA9.txt", "\xD9\x86\xD8\xAA\xD9\x8A\xD8\xAC\xD8\xA9.txt"}) {
    const std::string path = Utf8(folder.Path()) + "/" + name;
    TFileDescriptor file = TFileDescriptor::Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    ASSERT_TRUE(file.IsOpen()) << name << ": " << errno;
    EXPECT_EQ(file.WriteAll(bytes), 0) << name;
    EXPECT_EQ(file.Close(), 0) << name;
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / PathOf(name))) << name;
    std::string back;
    EXPECT_EQ(ReadRegularFile(path, 100, back), 0) << name;
    EXPECT_EQ(back, bytes) << name;
  }
}

TEST(Platform, ReadRegularFileRefusesFoldersAndMissingFiles) {
  const TTempFolder folder("rollcoater-read");
  std::string out;
  EXPECT_EQ(ReadRegularFile(Utf8(folder.Path()), 100, out), EISDIR);
  EXPECT_EQ(ReadRegularFile(Utf8(folder.Path() / "missing.txt"), 100, out), ENOENT);
  EXPECT_EQ(out, "");
}

#if defined(__i386__) || defined(__x86_64__)
// A thread that starts at 53 bits, as Windows starts every thread (Linux and
// Wine start them at 64), calculates in the extended format once it asks for it.
TEST(Platform, ACalculatingThreadGetsTheExtendedFormat) {
  std::thread([] {
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    control = static_cast<unsigned short>((control & ~0x300) | 0x200);  // 53 bits
    asm volatile("fldcw %0" : : "m"(control));
    EXPECT_FALSE(ExtendedPrecisionInUse());
    volatile long double one = 1, tiny = std::ldexp(1.0L, -60);
    EXPECT_EQ(one + tiny, one);  // rounded to 53 bits
    UseExtendedPrecision();
    EXPECT_TRUE(ExtendedPrecisionInUse());
    EXPECT_NE(one + tiny, one);
  }).join();
}
#endif

}  // namespace
}  // namespace rollcoater
