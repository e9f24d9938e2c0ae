#pragma once
// Places the labels of marked points (Pmax, Pmin, H0, H1) so that none
// overlaps another, a mark, or the edge of the plot. No toolkit involved.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rollcoater {

// A rectangle in screen units, y downwards.
struct TBox {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  double Right() const { return Left + Width; }
  double Bottom() const { return Top + Height; }
  bool Intersects(const TBox& o) const;
  bool Inside(const TBox& o) const;  // within `o`, edges included
};

struct TLabelRequest {
  double X = 0, Y = 0;           // the marked point
  double Width = 0, Height = 0;  // the label's text
  double ShortWidth = 0;         // a shorter text (a number) to try where the text has no clear place; 0: none
};

// Where the curves run over a plot: their segments, found through the cells
// of a grid of `cell` units that each passes through. Not for use from
// several threads at once: the first question after an Add sorts the cells.
class TCurveCells {
public:
  TCurveCells(const TBox& plot, double cell);
  // A polyline of points (x, y) in screen units.
  void Add(const std::vector<std::pair<double, double>>& points);
  // A segment of a curve passes through the box.
  bool Crosses(const TBox& b) const;

private:
  struct TSegment {
    double ax, ay, bx, by;
  };
  void Index() const;
  TBox plot_;
  double cell_;
  int columns_, rows_;
  std::vector<TSegment> segments_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> through_;  // (cell, segment) for each cell a segment meets
  // The segments through cell c: in_[start_[c]] to in_[start_[c + 1]]; made from through_ when asked.
  mutable std::vector<std::uint32_t> start_, in_;
  mutable bool indexed_ = false;
};

// The line from a marked point (x, y) to the nearest point of its label;
// shown only when the label is set farther out than beside the mark.
struct TLeaderLine {
  double FromX, FromY, ToX, ToY;
  bool Shown;
};
TLeaderLine LeaderLine(double x, double y, const TBox& label, double markSize);

// Labels in the order given, the first the most important: each at the first
// of the places around its point (beside it, then above or below, then
// farther out) that lies inside `plot` and is clear of every label placed
// before it, of every mark (a square of `markSize` around each point) and,
// where there is such a place, of the curves and of the lines to far labels.
// A label with no place clear of labels and marks is left out. With
// `clearOnly`, a label goes only where it is clear of the curves and lines
// as well: its short text where its text has no such place, else none.
std::vector<std::optional<TBox>> PlaceLabels(const std::vector<TLabelRequest>& labels, const TBox& plot,
                                             double markSize, const TCurveCells* curves = nullptr,
                                             bool clearOnly = false);

// The marks worth a label: an extreme no larger than `roundOff` times the
// largest magnitude of its data set is the solution's round-off, not a feature.
bool WorthMarking(double value, double largestMagnitude, double roundOff = 1e-6);

}  // namespace rollcoater
