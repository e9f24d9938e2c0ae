#pragma once
// The key figures of the open files and cases as one table: a column for
// each, a row for each figure, the unit with the row's name or, where the
// columns differ (Mu of a Newtonian liquid in Pa.s, the consistency K of a
// power-law one in Pa.sⁿ), in each cell. What the window's table shows, what
// Ctrl+C copies and what an export draws. QtCore types only.
#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

#include "viewer/results_set.h"

namespace rollcoater {

struct TFiguresTable {
  struct TColumn {
    QString Head;     // the file's or case's name
    QString Tip;      // its path, or "Computed by the viewer"
    QColor Colour;    // its curves' colour
    bool Greyed = false;
  };
  struct TRow {
    QString Head;          // "Pmax (Pa)", "Mu"
    QStringList Cells;     // four digits to read, "—" where a column has no such figure
    QStringList Full;      // every digit the value carries, for copying; empty where none
    QStringList Units;     // each cell's unit ("Pa.s", "Pa.sⁿ"); empty for a count
  };
  std::vector<TColumn> Columns;
  std::vector<TRow> Rows;
};

// The figures of `entries`: the inputs and n (each column's flow index, 1 for
// a Newtonian liquid), then the figures of every file, each where its list
// has it, then those only the cases have. A case's figures that a file also
// carries are shown at the file's precision, so that equal inputs read equal.
TFiguresTable FiguresTableOf(const std::vector<TOpenFile>& entries);

// The table as tab-separated text with every digit the values carry.
QString FiguresTableText(const TFiguresTable& t);

}  // namespace rollcoater
