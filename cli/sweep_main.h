#pragma once
// rollcoater-sweep: many cases on all cores, one CSV row per case.
#include <optional>
#include <string>
#include <vector>

#include "app/sweep.h"
#include "app/sweep_plan.h"

namespace rollcoater {

struct TSweepArguments {
  TSweepPlan Plan;       // with the part of --part K/M selected
  std::string Output;    // empty: standard output
  unsigned Threads = 0;  // 0: one per hardware thread
  bool Quiet = false;
  bool NoHeader = false;  // --no-header
  bool Help = false;
  std::optional<TSweepTarget> Target;  // --target QTY=VALUE with --vary NAME=LO:HI
  // The inputs of the table: those of the plan and the varied one (ShownInputs).
  TShownInputs Shown() const { return ShownInputs(Plan.Shown(), Target ? std::optional(Target->Vary) : std::nullopt); }
};

// Reads the arguments after the program name. Throws TSweepUsageError naming
// the argument that is wrong.
TSweepArguments ParseSweepArguments(const std::vector<std::string>& args);

// Exit status: 0 every row written, 2 usage, 3 the output cannot be written,
// 130 stopped by Ctrl+C. Writes to file descriptors 1 and 2.
int SweepMain(int argc, const char* const* argv);

}  // namespace rollcoater
