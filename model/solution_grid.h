#pragma once
// Everything one calculation produces, on the 0.01 cm grid from the inlet end
// (k = 0) to the film split (k = N). Fixed capacity, allocated once and reused.
#include <cstdint>
#include <memory>

namespace rollcoater {

inline constexpr int MaxGridIndex = 6000;
inline constexpr int GridCapacity = MaxGridIndex + 1;
inline constexpr int ProfilePoints = 21;

struct TSolutionGrid {
  double X1 = 0;          // film-split position, cm
  double H1 = 0;          // gap at X1, cm
  std::int32_t N = 0;     // index of the last grid point
  double X[GridCapacity];                  // positions, cm
  double H[GridCapacity];                  // gaps, cm
  double P[GridCapacity];                  // pressures, Pa
  double DP[GridCapacity];                 // pressure gradients, Pa/cm
  double U[GridCapacity][ProfilePoints];   // velocity at y = H*j/20, cm/s
  double Qr = 0;          // carried-over flow rate, cm3/s per cm of width
  double Hr = 0;          // carried-over film thickness, cm
  double CurrentGap = 0;  // the gap PressureGradient uses during one march step
};

// A grid on the heap, not zero-filled: a run writes every value before it
// reads it (points 0..N), so a new grid costs only the pages a run touches.
inline std::unique_ptr<TSolutionGrid> NewSolutionGrid() { return std::make_unique_for_overwrite<TSolutionGrid>(); }

}  // namespace rollcoater
