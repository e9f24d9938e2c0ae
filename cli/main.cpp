#include <signal.h>

#include <iostream>

#include "cli/cli_main.h"

int main(int argc, char** argv) {
  // Beyond a file-size limit (ulimit -f) a write then fails with EFBIG, and on a
  // closed pipe with EPIPE; either is reported like any other failed write,
  // instead of a signal killing the tool without a word.
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  return rollcoater::CliMain(argc, argv, std::cout, std::cerr);
}
