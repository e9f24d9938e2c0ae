// What the folder chooser reads from the disk, and which drive holds a folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/ui/qt_test_support.h"
#include "ui/folder_chooser/drives.h"
#include "ui/folder_chooser/folder_listing.h"

namespace rollcoater {
namespace {

// The entries differ in case, kind and visibility, so one expected list covers the filter and the
// order together.
TEST(FolderListing, SubfoldersHiddenOnesTooInNameOrder) {
  test::TTemporaryCurrentFolder folder;
  // A trailing slash makes a folder and other names make files, with parent folders created as
  // needed: "Beta/x" brings the folder Beta into being. Having both Beta and beta takes a file
  // system that tells case apart.
  test::MakeTree(folder.Path(), {"beta/", "Alpha/", ".config/", "alpha2/", "file", ".profile",
                                 "Beta/x"});
  // A link counts as what it points to: to-alpha is listed as a subfolder, while to-file is left
  // out along with the plain files.
  ASSERT_TRUE(QFile::link(folder.FilePath("Alpha"), folder.FilePath("to-alpha")));
  ASSERT_TRUE(QFile::link(folder.FilePath("file"), folder.FilePath("to-file")));
  // Names sort without regard to case, which puts alpha2 between Alpha and Beta; a case-sensitive
  // order would place it after Beta. Beta and beta differ in case alone, and the capital comes
  // first.
  EXPECT_EQ(ListSubfolders(folder.Path()),
            QStringList({".config", "Alpha", "alpha2", "Beta", "beta", "to-alpha"}));
  EXPECT_TRUE(ListSubfolders(folder.FilePath("Alpha")).isEmpty());
  // A missing folder gives the same empty list as one without subfolders, so callers that need the
  // difference have to ask WhyFolderCannotBeEntered.
  EXPECT_TRUE(ListSubfolders(folder.FilePath("missing")).isEmpty());
}

// Only regular files: no pipes, no links, nothing hidden.
TEST(FolderListing, FilesSkipPipesAndMissingFolders) {
  test::TTemporaryCurrentFolder folder;
  test::MakeTree(folder.Path(), {"data.csv", "sub/inner.txt"});
  // The system call bypasses Qt, so the name is first converted to the file system's byte
  // encoding.
  ASSERT_EQ(::mkfifo(QFile::encodeName(folder.FilePath("pipe")).constData(), 0600), 0);
  // inner.txt is absent because the listing does not descend into sub.
  EXPECT_EQ(ListFolderFiles(folder.Path()), QStringList({"data.csv"}));
  EXPECT_TRUE(ListFolderFiles(folder.FilePath("gone")).isEmpty());
}

// The result holds each folder from the root down to the given one, both included, so its size is
// also the number of path rows the folder list shows. The root yields a single entry, not two.
TEST(FolderListing, PathFromTheRoot) {
  const std::pair<const char*, QStringList> cases[] = {
      {"/", {"/"}},
      {"/home", {"/", "/home"}},
      {"/home/user/work", {"/", "/home", "/home/user", "/home/user/work"}},
  };
  for (const auto& [folder, path] : cases) EXPECT_EQ(FolderPath(folder), path) << folder;
}

TEST(FolderListing, WhyAFolderCannotBeEntered) {
  test::TTemporaryCurrentFolder folder;
  test::MakeTree(folder.Path(), {"open/", "plain.txt"});
  // The second member is a fragment expected in the message; an empty one marks a folder that can
  // be entered.
  const std::pair<const char*, const char*> cases[] = {
      {"open", ""},  // can be entered
      {"missing", "does not exist"},
      {"plain.txt", "is not a folder"},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    const QString path = folder.FilePath(name);
    const QString why = WhyFolderCannotBeEntered(path);
    // Needs its own branch because every string contains the empty string, so the check below
    // would pass whatever the message said.
    if (*reason == '\0') {
      EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    } else {
      EXPECT_TRUE(why.contains(reason)) << why.toStdString();
      EXPECT_TRUE(why.contains(path)) << why.toStdString();
    }
  }
}

// Permissions do not stop the superuser, so these rows mean something only
// for an ordinary user.
TEST(FolderListing, WhyAFolderWithoutPermissionCannotBeEntered) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser enters folders whatever their permissions";
  test::TTemporaryCurrentFolder folder;
  test::MakeTree(folder.Path(), {"locked/", "unreadable/"});
  // Read without execute lets the names be listed but the folder not be entered; the next line
  // sets up the reverse, a folder that can be entered but not listed. Both have to be reported as
  // denied.
  ASSERT_TRUE(QFile::setPermissions(folder.FilePath("locked"), QFileDevice::ReadOwner));
  ASSERT_TRUE(QFile::setPermissions(folder.FilePath("unreadable"), QFileDevice::ExeOwner));
  for (const char* name : {"locked", "unreadable"}) {
    SCOPED_TRACE(name);
    const QString path = folder.FilePath(name);
    const QString why = WhyFolderCannotBeEntered(path);
    EXPECT_TRUE(why.contains("denied")) << why.toStdString();
    EXPECT_TRUE(why.contains(path)) << why.toStdString();
  }
  // The checks in the loop are EXPECTs, so even after a failure the test gets here and gives the
  // owner full rights again before the temporary folder goes away.
  const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner;
  QFile::setPermissions(folder.FilePath("locked"), all);
  QFile::setPermissions(folder.FilePath("unreadable"), all);
}

TEST(Drives, KindByTypeAndMountPoint) {
  struct TCase {
    const char* Type;
    const char* Root;
    TDriveKind Kind;
  };
  // The file system type outweighs the mount point: cifs under /media is still Network and iso9660
  // there is Optical, while vfat there is Removable. The folder name has to match as a whole, so
  // /mediadata does not count as /media.
  const TCase cases[] = {
      {"ext4", "/", TDriveKind::Fixed},
      {"btrfs", "/home", TDriveKind::Fixed},
      {"vfat", "/media/user/STICK", TDriveKind::Removable},
      {"exfat", "/run/media/user/CARD", TDriveKind::Removable},
      {"ext4", "/mediadata", TDriveKind::Fixed},
      {"iso9660", "/media/cdrom", TDriveKind::Optical},
      {"udf", "/mnt/dvd", TDriveKind::Optical},
      {"nfs4", "/srv/share", TDriveKind::Network},
      {"cifs", "/media/nas", TDriveKind::Network},
      {"fuse.sshfs", "/home/user/remote", TDriveKind::Network},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DriveKindOf(c.Type, c.Root), c.Kind) << c.Type << " on " << c.Root;
}

TEST(Drives, WhichVolumesAreDrives) {
  struct TCase {
    const char* Device;
    const char* Type;
    bool Drive;
  };
  // The device path alone does not decide: /dev/loop3 is refused although it lies under /dev, and
  // the network shares are accepted although they do not.
  const TCase cases[] = {
      {"/dev/sda1", "ext4", true},
      {"/dev/mapper/vg-home", "xfs", true},
      {"server:/export", "nfs", true},
      {"//nas/share", "cifs", true},
      {"/dev/loop3", "squashfs", false},  // a package image
      {"tmpfs", "tmpfs", false},
      {"overlay", "overlay", false},
      {"gvfsd-fuse", "fuse.gvfsd-fuse", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsDriveVolume(c.Device, c.Type), c.Drive) << c.Device;
}

TEST(Drives, DriveOfAFolderIsTheLongestRootAboveIt) {
  const QList<TDrive> drives = {{"/", TDriveKind::Fixed}, {"/home", TDriveKind::Fixed},
                                {"/home/user/usb", TDriveKind::Removable},
                                {"/media/cd", TDriveKind::Optical}};
  // Roots match at whole path components: /homework is not below /home, nor /media/cdrom below
  // /media/cd, so both fall back to "/". Where several roots match, as for /home/user/usb/data,
  // the longest wins.
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"},
      {"/etc", "/"},
      {"/home", "/home"},
      {"/home/user", "/home"},
      {"/homework", "/"},
      {"/home/user/usb", "/home/user/usb"},
      {"/home/user/usb/data", "/home/user/usb"},
      {"/media/cdrom", "/"},
  };
  for (const auto& [folder, drive] : cases) EXPECT_EQ(DriveOf(drives, folder), drive) << folder;
  // With no drives to choose from the answer is an empty string.
  EXPECT_EQ(DriveOf({}, "/home"), "");
}

// Whatever this machine mounts: "/" first, then the others in order, each a
// folder, none twice.
TEST(Drives, ListedDrivesStartWithTheRoot) {
  const QList<TDrive> drives = ListDrives();
  // Stops here on an empty list, because the next line reads the first element.
  ASSERT_FALSE(drives.isEmpty());
  EXPECT_EQ(drives[0].Root, "/");
  for (qsizetype i = 1; i < drives.size(); ++i) {
    // A strict comparison of neighbours proves the order and the absence of duplicates at once.
    EXPECT_LT(drives[i - 1].Root, drives[i].Root);
    EXPECT_TRUE(QFileInfo(drives[i].Root).isDir()) << drives[i].Root.toStdString();
  }
}

}  // namespace
}  // namespace rollcoater
