#include <iostream>

#include "cli/cli_main.h"
#include "platform/float_precision.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  // A full disk, a file-size limit (ulimit -f) or a closed pipe is reported
  // like any other failed write, instead of a signal killing the tool without a word.
  rollcoater::ReportWriteFailuresAsErrors();
  rollcoater::UseExtendedPrecision();  // the calculation runs on this thread
  const rollcoater::TProgramArguments args(argc, argv);
  return rollcoater::CliMain(args.Count(), args.Values(), std::cout, std::cerr);
}
