#include <iostream>

#include "cli/cli_main.h"

int main(int argc, char** argv) { return rollcoater::CliMain(argc, argv, std::cout, std::cerr); }
