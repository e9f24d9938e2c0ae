#pragma once
// The name of an output file's temporary file, for both systems' CreateTemporaryFile.
#include <cstdint>
#include <string>

namespace rollcoater {

// stem + eight letters or digits + ".tmp": a name no other process or writer
// picks, from the process id, a count and the clock.
std::string TemporaryFileName(const std::string& stem, std::uint64_t processId);

}  // namespace rollcoater
