#include "viewer/sweep_charts.h"

#include <QAreaSeries>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/result_quantities.h"

namespace rollcoater {
namespace {

// Okabe-Ito blue for the data, vermillion for the nominal case.
const QColor DataColour(0, 114, 178);
const QColor NominalColour(213, 94, 0);

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString Number(double v) { return QString::number(v, 'g', 4); }

QValueAxis* NewAxis(const QString& title) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(QStringLiteral("%.4g"));
  return axis;
}

void Attach(QChart* chart, QAbstractSeries* s, QValueAxis* x, QValueAxis* y) {
  chart->addSeries(s);
  s->attachAxis(x);
  s->attachAxis(y);
}

// An axis range around [lo, hi] with a margin (AxisSpan); rounded to nice
// numbers only where their arithmetic stays within the normal doubles.
void Span(QValueAxis* axis, double lo, double hi) {
  const auto [a, b] = AxisSpan(lo, hi);
  axis->setRange(a, b);
  const double width = b - a;
  if (std::isnormal(width) && width < std::numeric_limits<double>::max() / 4) axis->applyNiceNumbers();
}

}  // namespace

bool IsSweepCsvName(const QString& path) { return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive); }

bool OpenSweepChart(const QString& path, QWidget* parent, QString* error) {
  try {
    auto* view = new TSweepChartView(ReadSweepCsvFile(path.toStdString()), QFileInfo(path).fileName(), parent);
    view->show();
    return true;
  } catch (const TRunError& e) {
    if (error) *error = QString::fromStdString(e.what());
    return false;
  }
}

QString AxisTitle(std::string_view column) {
  const std::string_view unit = ColumnUnit(column);
  return unit.empty() ? Text(column) : Text(column) + QStringLiteral(" (") + Text(unit) + QLatin1Char(')');
}

QChart* NewSweepLineChart(const TLineData& d) {
  auto* chart = new QChart;
  chart->setTitle(Text(d.Column) + QStringLiteral(" over ") + Text(d.Input));
  chart->legend()->hide();
  QValueAxis* x = NewAxis(AxisTitle(d.Input));
  QValueAxis* y = NewAxis(AxisTitle(d.Column));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  auto* line = new QLineSeries;
  line->setName(Text(d.Column));
  line->setPen(QPen(DataColour, 2));
  line->setPointsVisible(d.X.size() <= 60);
  for (std::size_t i = 0; i < d.X.size(); ++i) line->append(d.X[i], d.Y[i]);
  Attach(chart, line, x, y);
  if (!d.X.empty()) {
    Span(x, d.X.front(), d.X.back());
    const auto [lo, hi] = std::minmax_element(d.Y.begin(), d.Y.end());
    Span(y, *lo, *hi);
  }
  return chart;
}

QChart* NewHistogramChart(const THistogram& h, std::string_view column, std::optional<double> nominal) {
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("%1 of %2 complete samples").arg(Text(column)).arg(h.Total()));
  QValueAxis* x = NewAxis(AxisTitle(column));
  QValueAxis* y = NewAxis(QObject::tr("samples per bin"));
  y->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // A constant column: one bar a hundredth of its value wide, so it shows.
  THistogram shown = h;
  if (!(h.Width > 0)) {
    shown.Width = std::max(std::abs(h.Lo) * 0.01, 1e-12);
    shown.Lo = h.Lo - shown.Width / 2;
  }
  const double lo = shown.Lo;
  auto* top = new QLineSeries;
  auto* bottom = new QLineSeries;
  std::size_t most = 0;
  for (std::size_t b = 0; b < h.Counts.size(); ++b) {
    const auto c = static_cast<double>(h.Counts[b]);
    top->append(shown.Edge(b), c);
    top->append(shown.Edge(b + 1), c);
    most = std::max(most, h.Counts[b]);
  }
  bottom->append(lo, 0);
  bottom->append(shown.Edge(h.Counts.size()), 0);
  auto* bars = new QAreaSeries(top, bottom);
  bars->setName(QObject::tr("samples"));
  QColor fill = DataColour;
  fill.setAlpha(150);
  bars->setBrush(fill);
  bars->setPen(QPen(DataColour, 1));
  Attach(chart, bars, x, y);
  double xlo = lo, xhi = shown.Edge(h.Counts.size());
  if (nominal) {
    auto* mark = new QLineSeries;
    const std::string_view unit = ColumnUnit(column);
    mark->setName(QObject::tr("nominal (inputs' medians): %1").arg(Number(*nominal)) +
                  (unit.empty() ? QString() : QLatin1Char(' ') + Text(unit)));
    QPen pen(NominalColour, 2.5);
    pen.setStyle(Qt::DashLine);
    mark->setPen(pen);
    mark->append(*nominal, 0);
    mark->append(*nominal, static_cast<double>(std::max<std::size_t>(most, 1)) * 1.05);
    Attach(chart, mark, x, y);
    xlo = std::min(xlo, *nominal);
    xhi = std::max(xhi, *nominal);
  }
  Span(x, xlo, xhi);
  y->setRange(0, static_cast<double>(std::max<std::size_t>(most, 1)) * 1.1);
  y->applyNiceNumbers();
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

TSweepChartView::TSweepChartView(TSweepTable table, const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window),
      table_(std::move(table)),
      nominal_(NominalOf(table_)),
      column_(new QComboBox(this)),
      kind_(new QComboBox(this)),
      note_(new QLabel(this)),
      view_(new QChartView(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(name + QStringLiteral(" - Rollcoater Results"));
  setObjectName(QStringLiteral("SweepChart"));
  for (const std::string_view c : ChartColumns()) column_->addItem(AxisTitle(c), Text(c));
  const std::string_view first = Result("Hr").Name;  // the carried-over film: what a sweep is mostly for
  column_->setCurrentIndex(column_->findData(QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size()))));
  const std::vector<std::size_t> varied = table_.Varied();
  if (varied.size() == 1) kind_->addItem(tr("Line over %1").arg(Text(Inputs[varied[0]].Name)), QStringLiteral("line"));
  kind_->addItem(tr("Histogram"), QStringLiteral("histogram"));
  kind_->setCurrentIndex(kind_->findData(OpensAsLine(table_) ? QStringLiteral("line") : QStringLiteral("histogram")));
  view_->setRenderHint(QPainter::Antialiasing);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(tr("Column:"), this));
  bar->addWidget(column_);
  bar->addSpacing(12);
  bar->addWidget(new QLabel(tr("Chart:"), this));
  bar->addWidget(kind_);
  bar->addSpacing(12);
  bar->addWidget(note_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(view_, 1);
  connect(column_, &QComboBox::currentIndexChanged, this, &TSweepChartView::Redraw);
  connect(kind_, &QComboBox::currentIndexChanged, this, &TSweepChartView::Redraw);
  resize(900, 600);
  Redraw();
}

void TSweepChartView::Redraw() {
  const std::string column = column_->currentData().toString().toStdString();
  const std::size_t failed = table_.Rows() - table_.CompleteRows();
  QString note = tr("%1 rows, %2 did not complete").arg(table_.Rows()).arg(failed);
  QChart* chart = nullptr;
  if (kind_->currentData().toString() == QLatin1String("line")) {
    chart = NewSweepLineChart(*LineOver(table_, column));
  } else {
    const std::optional<double> nominal = NominalValue(nominal_, column);
    if (!nominal) note += tr("; the inputs' medians do not complete: %1").arg(QString::fromStdString(nominal_.Row.Message));
    chart = NewHistogramChart(HistogramOf(table_, column), column, nominal);
  }
  note_->setText(note);
  QChart* old = view_->chart();
  view_->setChart(chart);
  delete old;
}

}  // namespace rollcoater
