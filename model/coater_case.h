#pragma once
// The validated inputs of one calculation.
#include <string>

namespace rollcoater {

struct TCoaterCase {
  double R1 = 0;   // radius of roll 1, cm
  double R2 = 0;   // radius of roll 2, cm
  double U1 = 0;   // surface speed of roll 1, cm/s
  double U2 = 0;   // surface speed of roll 2, cm/s (negative: reverse running)
  double H0 = 0;   // minimum gap at x = 0, cm
  double X2 = 0;   // inlet stagnation point, cm (negative: upstream of the nip)
  double Mu = 0;   // viscosity, Pa.s; for a power-law liquid the consistency K, Pa.s^n
  double n = 1;    // flow behaviour index: 1 Newtonian, below 1 shear-thinning, above shear-thickening
  std::string FileName;  // results file, as entered
};

}  // namespace rollcoater
