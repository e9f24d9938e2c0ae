// The Win32 program's folder chooser and glyphs, without windows: paths of
// drives and shares, the path from a root, name order, the folder's files,
// and pixel art at the sizes of 100 %, 150 % and 200 %.
#include "ui/win32/folder_listing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ui/layout/pixel_art.h"
#include "ui/win32/art_bitmaps.h"

namespace rollcoater {
namespace {

// The root of a share is server plus share name. A root comes back with a closing backslash even
// if the folder had none, and the drive letter keeps its case: "d:" gives "d:\".
TEST(Win32FolderListing, DriveRootsOfFoldersAndShares) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"C:\\", L"C:\\"},
      {L"C:\\a\\b", L"C:\\"},
      {L"d:", L"d:\\"},
      {L"\\\\server\\share", L"\\\\server\\share\\"},
      {L"\\\\server\\share\\x\\y", L"\\\\server\\share\\"},
  };
  for (const auto& [folder, root] : cases) EXPECT_EQ(DriveRootOf(folder), root) << folder.c_str();
}

TEST(Win32FolderListing, PathFromTheRoot) {
  EXPECT_EQ(FolderPath(L"C:\\"), std::vector<std::wstring>{L"C:\\"});
  // One entry for each step from the root down, each a full path. The closing backslash in the
  // next case adds no empty last step.
  EXPECT_EQ(FolderPath(L"C:\\a\\b"), (std::vector<std::wstring>{L"C:\\", L"C:\\a", L"C:\\a\\b"}));
  EXPECT_EQ(FolderPath(L"C:\\a\\b\\"), (std::vector<std::wstring>{L"C:\\", L"C:\\a", L"C:\\a\\b"}));
  EXPECT_EQ(FolderPath(L"\\\\s\\share\\x"), (std::vector<std::wstring>{L"\\\\s\\share\\", L"\\\\s\\share\\x"}));
  // Joined puts in a backslash only where the folder lacks one, so a root does not get two.
  EXPECT_EQ(Joined(L"C:\\", L"a"), L"C:\\a");
  EXPECT_EQ(Joined(L"C:\\a", L"b"), L"C:\\a\\b");
}

// Digits compare as characters, so "10" comes before "9". "_x" stands before the letters, which
// holds only when they are compared in lower case: '_' lies between 'Z' and 'a'. Names equal but
// for case then go by their exact characters, capitals first.
TEST(Win32FolderListing, NameOrderIgnoresCaseThenFixesIt) {
  std::vector<std::wstring> names = {L"b.txt", L"A.txt", L"a.txt", L"B.TXT", L"_x", L"10", L"9"};
  std::sort(names.begin(), names.end(), NameLess);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"10", L"9", L"_x", L"A.txt", L"a.txt", L"B.TXT", L"b.txt"}));
}

// Ordinary files only, by name; subfolders apart; hidden and system files left out.
TEST(Win32FolderListing, FilesAndSubfoldersOfAFolder) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  // The process id keeps test programs running at the same time out of each other's folder.
  // CreateDirectoryW fails on a folder that exists, so the lists below start from an empty one.
  const std::wstring folder = Joined(temp, L"rollcoater-listing-" + std::to_wstring(GetCurrentProcessId()));
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  for (const wchar_t* name : {L"b.txt", L"A.txt", L"hidden.txt", L"system.txt"})
    std::ofstream(Joined(folder, name).c_str()) << "x";
  SetFileAttributesW(Joined(folder, L"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(Joined(folder, L"system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
  ASSERT_TRUE(CreateDirectoryW(Joined(folder, L"sub").c_str(), nullptr));
  EXPECT_EQ(ListFolderFiles(folder), (std::vector<std::wstring>{L"A.txt", L"b.txt"}));
  EXPECT_EQ(ListSubfolders(folder), std::vector<std::wstring>{L"sub"});
  EXPECT_FALSE(WhyFolderCannotBeEntered(folder).has_value());
  EXPECT_EQ(WhyFolderCannotBeEntered(Joined(folder, L"A.txt")), TCannotEnter::NotAFolder);
  EXPECT_EQ(WhyFolderCannotBeEntered(Joined(folder, L"gone")), TCannotEnter::Missing);
  for (const wchar_t* name : {L"b.txt", L"A.txt", L"hidden.txt", L"system.txt"}) {
    SetFileAttributesW(Joined(folder, name).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(Joined(folder, name).c_str());
  }
  // RemoveDirectoryW takes only an empty folder, so the files and "sub" have to go first.
  RemoveDirectoryW(Joined(folder, L"sub").c_str());
  RemoveDirectoryW(folder.c_str());
}

// The glyphs at 100 %, 125 %, 150 % and 200 %: the asked size, the natural
// one unchanged, transparent where the drawing is.
TEST(Win32ArtBitmaps, GlyphsAtTheScreensSizes) {
  const TArgbImage ok = ArgbFromPixelArt(GlyphArt(TGlyph::Ok));
  EXPECT_EQ(ArtAtSize(ok, GlyphSize), ok);
  // The natural side is 18: 18 x 1.25 = 22.5 rounds to 23, 18 x 1.5 = 27, 18 x 2 = 36.
  for (int side : {23, 27, 36}) {
    const TArgbImage scaled = ArtAtSize(ok, side);
    EXPECT_EQ(scaled.Width, side);
    EXPECT_EQ(scaled.Height, side);
    EXPECT_EQ(AlphaOf(scaled.At(0, side - 1)), 0) << "bottom-left stays transparent at " << side;
  }
  // At exactly twice the size the result must match Scale2x pixel for pixel.
  EXPECT_EQ(ArtAtSize(ok, 36), Scale2x(ok));
}

}  // namespace
}  // namespace rollcoater
