#include <signal.h>

#include <iostream>

#include "cli/cli_main.h"

int main(int argc, char** argv) {
  // Beyond a file-size limit (ulimit -f) a write then fails with EFBIG and is
  // reported like any other failed write, instead of the signal killing the tool.
  ::signal(SIGXFSZ, SIG_IGN);
  return rollcoater::CliMain(argc, argv, std::cout, std::cerr);
}
