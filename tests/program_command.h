#pragma once
// The command line that starts a program of the build: in a cross build the
// emulator comes first, since an emulated test cannot run another target binary itself.
#include <string>
#include <vector>

namespace rollcoater {

inline std::vector<std::string> ProgramCommand(const char* program) {
  return {
#ifdef ROLLCOATER_EMULATOR
      ROLLCOATER_EMULATOR,
#endif
      program};
}

}  // namespace rollcoater
