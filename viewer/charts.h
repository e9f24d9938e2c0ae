#pragma once
// The line charts of the results page, one function for each, built anew
// from the open files whenever they change.
#include <QChart>

#include <optional>
#include <vector>

#include "viewer/results_set.h"

namespace rollcoater {

// P(x) of every file with its largest and smallest values marked, and dP/dx
// dashed on a second axis; a vertical line at the picked x.
QChart* NewPressureChart(const std::vector<TOpenFile>& files, std::optional<double> pickedX);

// H(x) of every file with H0 at x = 0 and H1 at the film split marked.
QChart* NewGapChart(const std::vector<TOpenFile>& files);

// u(y) at the inlet (the file's 21-point profile, solid) and, when an x is
// picked, at the table row nearest to it (dashed).
QChart* NewVelocityChart(const std::vector<TOpenFile>& files, std::optional<double> pickedX);

// The colour a file's curves and legend entry take: grey once it has disappeared.
QColor CurveColour(const TOpenFile& f);

}  // namespace rollcoater
