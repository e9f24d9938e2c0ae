#pragma once
// Files by name and descriptor, alike on every system. Names are UTF-8 (wide
// paths on Windows, so a name in any script works); data passes unchanged (no
// line-end translation); descriptors are not inherited by child processes.
// Failures are errno values, so each caller words its own message.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rollcoater {

// Besides an errno value, what stops OpenRegularFile at a file that is no
// regular file and no folder (a FIFO, a device).
inline constexpr int NotARegularFile = -1;

// open(2) with the given O_* flags (O_RDONLY, O_WRONLY, O_CREAT, O_TRUNC,
// O_APPEND from <fcntl.h>): the descriptor, or -1 with errno set.
int OpenFile(const std::string& path, int flags, unsigned mode);

// One write(2) or read(2): the bytes moved, or -1 with errno set.
std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size);
std::ptrdiff_t ReadSome(int fd, char* data, std::size_t size);

// Closes `fd`: 0 or the errno (an interrupted close counts as done).
int CloseFile(int fd);

// Opens the regular file at `path` for reading, never waiting on a FIFO
// without a writer: 0 with `fd` and `size` set, an errno value (EISDIR for a
// folder) or NotARegularFile.
int OpenRegularFile(const std::string& path, int& fd, std::uint64_t& size);

}  // namespace rollcoater
