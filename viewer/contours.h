#pragma once
// Contour lines of a scalar field sampled on a rectilinear grid (marching
// squares with linear interpolation along the cell edges).
#include <cstddef>
#include <vector>

namespace rollcoater {

struct TPlanePoint {
  double x = 0, y = 0;
};

struct TSegment {
  TPlanePoint a, b;
};

// Values V[i * Ys.size() + j] at (Xs[i], Ys[j]); Xs and Ys increasing.
struct TScalarGrid {
  std::vector<double> Xs;
  std::vector<double> Ys;
  std::vector<double> V;
  double At(std::size_t i, std::size_t j) const { return V[i * Ys.size() + j]; }
};

// The pieces of the line f = level, one segment per crossed cell side pair.
// A corner exactly at the level counts as above it; a saddle cell is split by
// the value at its centre (the mean of its corners).
std::vector<TSegment> ContourSegments(const TScalarGrid& g, double level);
// The lines of several levels in one pass over the cells, cell by cell.
std::vector<TSegment> ContourSegments(const TScalarGrid& g, std::vector<double> levels);

// The segments joined end to end into lines, so that a dash pattern runs
// along a line instead of starting anew on every piece. Ends that agree to
// about 1e-9 of the drawing's size are one point.
std::vector<std::vector<TPlanePoint>> JoinSegments(const std::vector<TSegment>& segments);

}  // namespace rollcoater
