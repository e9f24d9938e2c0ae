/*
 * Hands the program's arguments to SweepMain and returns its exit status.
 */
#include "cli/sweep_main.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  const rollcoater::TProgramArguments args(argc, argv);
  return rollcoater::SweepMain(args.Count(), args.Values());
}
