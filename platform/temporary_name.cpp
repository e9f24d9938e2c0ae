/*
 * Mixes three sources into one key and spells part of it out as a name.
 */
#include "platform/temporary_name.h"

#include <atomic>
#include <chrono>

namespace rollcoater {

std::string TemporaryFileName(const std::string& stem, std::uint64_t processId) {
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t key = processId * 0x9E3779B97F4A7C15u ^ counter.fetch_add(1) << 20 ^
                      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string name = stem;
  // Five bits pick one of 32 characters, so eight rounds use the low 40 bits.
  for (int i = 0; i < 8; ++i, key >>= 5) name += "abcdefghijklmnopqrstuvwxyz012345"[key & 31];
  return name + ".tmp";
}

}  // namespace rollcoater
