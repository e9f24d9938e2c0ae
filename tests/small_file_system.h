#pragma once
// A full disk for the tests of output files: a tmpfs of a few kilobytes
// mounted on a folder, in a mount namespace of the test process of its own
// (as root, or as root of a new user namespace), so that nothing outside the
// process sees it. Programs the test starts inherit the namespace.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace rollcoater {

namespace small_file_system_detail {

inline bool WriteText(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

// Once per process, which must then have one thread only.
inline bool OwnMountNamespace() {
  static const bool own = [] {
    if (::unshare(CLONE_NEWNS) != 0) {
      const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      WriteText("/proc/self/setgroups", "deny");
      if (!WriteText("/proc/self/uid_map", "0 " + uid + " 1") || !WriteText("/proc/self/gid_map", "0 " + gid + " 1"))
        return false;
    }
    // Mounts made from here on stay in this namespace.
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return own;
}

}  // namespace small_file_system_detail

// A tmpfs of `bytes` (whole pages) on the new folder `folder`, unmounted at the
// end of the scope. Not Mounted() where the system allows none: the test then
// stands in a file-size limit (ulimit -f).
class TSmallFileSystem {
public:
  TSmallFileSystem(const std::filesystem::path& folder, std::size_t bytes) : folder_(folder) {
    std::filesystem::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted_ = small_file_system_detail::OwnMountNamespace() &&
               ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TSmallFileSystem() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  TSmallFileSystem(const TSmallFileSystem&) = delete;
  TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;
  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Path() const { return folder_; }

private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

// Fills the file system of `folder` to the last byte with the file `name`.
inline void FillFileSystem(const std::filesystem::path& folder, const std::string& name = ".filler") {
  const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

}  // namespace rollcoater
