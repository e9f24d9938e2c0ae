#pragma once
// Cases the model and file tests share.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "model/coater_case.h"
#include "model/float_check.h"
#include "model/solution_grid.h"

namespace rollcoater {

inline TCoaterCase DefaultCase() {
  TCoaterCase c;
  c.R1 = 10.0;
  c.R2 = 5.0;
  c.U1 = 50.0;
  c.U2 = -10.0;
  c.H0 = 0.25;
  c.X2 = -4.0;
  c.Mu = 0.05;
  c.FileName = "result.txt";
  return c;
}

// A grid on the heap (it is about 1.2 MB) with the flags of an earlier test cleared.
inline std::unique_ptr<TSolutionGrid> NewGrid() {
  ClearFloatFlags();
  return std::make_unique<TSolutionGrid>();
}

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace rollcoater
