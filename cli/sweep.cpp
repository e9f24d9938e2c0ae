#include "cli/sweep_main.h"

int main(int argc, char** argv) { return rollcoater::SweepMain(argc, argv); }
