#include "viewer/figures_table.h"

#include <QObject>

#include <algorithm>

#include "model/inputs.h"
#include "viewer/chart_content.h"
#include "viewer/figure_text.h"
#include "viewer/key_figures.h"

namespace rollcoater {
namespace {

// "Pa.s^n" as it reads on a page.
QString UnitText(const std::string& unit) {
  QString u = QString::fromStdString(unit);
  u.replace(QStringLiteral("^n"), QStringLiteral("\u207f"));
  return u;
}

// A file's figures, or a case's own; every column has n.
std::vector<TKeyFigure> FiguresOf(const TOpenFile& f) {
  std::vector<TKeyFigure> k = f.Live ? f.Figures : f.Data ? KeyFigures(*f.Data) : std::vector<TKeyFigure>{};
  const auto named = [&](const char* name) {
    return std::find_if(k.begin(), k.end(), [&](const TKeyFigure& x) { return x.Name == name; });
  };
  if (named("n") == k.end()) {
    const double n = f.Data ? f.Data->Inputs.n : 1.0;
    const auto mu = named("Mu");
    k.insert(mu == k.end() ? k.end() : mu + 1, TKeyFigure{"n", "", EngineeringText(n), n});
  }
  return k;
}

// What the cells of a column read: four digits, a case's at the precision a
// file carries (its figures that a file has too, inputs aside).
std::vector<double> ShownOf(const TOpenFile& f, const std::vector<TKeyFigure>& figures) {
  std::vector<double> shown;
  const std::vector<TKeyFigure> file = f.Live && f.Data ? KeyFigures(*f.Data) : std::vector<TKeyFigure>{};
  for (const TKeyFigure& k : figures) {
    double v = f.Live ? k.Value : ShownValue(k);
    if (InputIndex(k.Name) < 0)
      for (const TKeyFigure& x : file)
        if (x.Name == k.Name) v = ShownValue(x);
    shown.push_back(v);
  }
  return shown;
}

}  // namespace

TFiguresTable FiguresTableOf(const std::vector<TOpenFile>& entries) {
  // Rows: the inputs and the figures of every file, each where its list has
  // it, then the figures only the cases have, in their order.
  std::vector<TKeyFigure> names = FiguresOf(TOpenFile{});
  std::vector<std::vector<TKeyFigure>> columns;
  std::vector<std::vector<double>> shown;
  for (const TOpenFile& f : entries) {
    columns.push_back(FiguresOf(f));
    shown.push_back(ShownOf(f, columns.back()));
    std::size_t next = 0;  // after the row of the list's figure before
    for (const TKeyFigure& k : columns.back()) {
      const auto at = std::find_if(names.begin(), names.end(), [&](const TKeyFigure& n) { return n.Name == k.Name; });
      if (at != names.end()) {
        next = static_cast<std::size_t>(at - names.begin()) + 1;
      } else if (f.Live && InputIndex(k.Name) < 0) {
        names.push_back(k);
      } else {
        names.insert(names.begin() + static_cast<std::ptrdiff_t>(next), k);
        ++next;
      }
    }
  }
  TFiguresTable t;
  for (const TOpenFile& f : entries)
    t.Columns.push_back({f.Name(), f.Live ? QObject::tr("Computed by the viewer") : f.Path, CurveColour(f), f.Greyed()});
  for (const TKeyFigure& row : names) {
    // The units of the row's figures: one for all columns goes with the name.
    QStringList units;
    for (const std::vector<TKeyFigure>& column : columns)
      for (const TKeyFigure& x : column)
        if (x.Name == row.Name && !x.Unit.empty() && !units.contains(UnitText(x.Unit))) units << UnitText(x.Unit);
    if (units.isEmpty() && !row.Unit.empty()) units << UnitText(row.Unit);
    const bool perCell = units.size() > 1;
    TFiguresTable::TRow r;
    r.Head = QString::fromStdString(row.Name);
    if (units.size() == 1) r.Head += QStringLiteral(" (%1)").arg(units.first());
    for (std::size_t c = 0; c < entries.size(); ++c) {
      const std::vector<TKeyFigure>& k = columns[c];
      const auto found = std::find_if(k.begin(), k.end(), [&](const TKeyFigure& x) { return x.Name == row.Name; });
      if (found == k.end()) {
        r.Cells << QStringLiteral("\u2014");
        r.Full << QString();
        r.Units << QString();
        continue;
      }
      QString cell = QString::fromStdString(EngineeringText(shown[c][static_cast<std::size_t>(found - k.begin())]));
      if (perCell && !found->Unit.empty()) cell += QLatin1Char(' ') + UnitText(found->Unit);
      r.Cells << cell;
      r.Full << QString::fromStdString(found->Text);
      r.Units << UnitText(found->Unit);
    }
    t.Rows.push_back(std::move(r));
  }
  return t;
}

QString FiguresTableText(const TFiguresTable& t) {
  QString s;
  for (const TFiguresTable::TColumn& c : t.Columns) s += QLatin1Char('\t') + c.Head;
  s += QLatin1Char('\n');
  for (const TFiguresTable::TRow& r : t.Rows) {
    s += r.Head;
    for (const QString& f : r.Full) s += QLatin1Char('\t') + f;
    s += QLatin1Char('\n');
  }
  return s;
}

}  // namespace rollcoater
