#pragma once
// rollcoater-cli: the OK button's run without windows, for scripts and batch work.
#include <iosfwd>

namespace rollcoater {

// Exit status: 0 complete run, 1 a message was shown, 2 usage, 3 an error ended the run.
int CliMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace rollcoater
