#include "viewer/results_page.h"

#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>

#include "viewer/charts.h"
#include "viewer/flow_map_widget.h"
#include "viewer/key_figures.h"

namespace rollcoater {

void TPickChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && chart() && !chart()->series().isEmpty()) {
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const QPointF chartPos = chart()->mapFromScene(scenePos);
    if (chart()->plotArea().contains(chartPos)) {
      emit Picked(chart()->mapToValue(chartPos, chart()->series().first()).x());
      event->accept();
      return;
    }
  }
  QChartView::mousePressEvent(event);
}

TResultsPage::TResultsPage(const TResultsSet& files, QWidget* parent)
    : QWidget(parent),
      files_(files),
      pressure_(new TPickChartView(this)),
      gap_(new QChartView(this)),
      velocity_(new QChartView(this)),
      map_(new TFlowMapWidget(this)),
      figures_(new QTableWidget(this)) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  for (QChartView* v : {static_cast<QChartView*>(pressure_), gap_, velocity_}) {
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumSize(320, 220);
    v->setChart(new QChart);
  }
  pressure_->setToolTip(tr("Click to see the velocity profile at that x"));
  pressure_->setCursor(Qt::CrossCursor);
  connect(pressure_, &TPickChartView::Picked, this, [this](double x) { PickX(x); });

  figures_->setObjectName(QStringLiteral("KeyFigures"));
  figures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  figures_->setSelectionMode(QAbstractItemView::NoSelection);
  figures_->setFocusPolicy(Qt::NoFocus);
  figures_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  figures_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  figures_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  figures_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setSpacing(6);
  grid->addWidget(pressure_, 0, 0);
  grid->addWidget(gap_, 0, 1);
  grid->addWidget(velocity_, 1, 0);
  grid->addWidget(map_, 1, 1);
  grid->addWidget(figures_, 0, 2, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  Refresh();
}

namespace {

// Two charts built from entries of the same kinds: the same series, of the
// same types, on the same axes.
bool SameShape(QChart* a, QChart* b) {
  const auto sa = a->series(), sb = b->series();
  const auto xa = a->axes(), xb = b->axes();
  if (sa.size() != sb.size() || xa.size() != xb.size()) return false;
  for (qsizetype i = 0; i < sa.size(); ++i)
    if (sa[i]->type() != sb[i]->type() || sa[i]->attachedAxes().size() != sb[i]->attachedAxes().size()) return false;
  for (qsizetype i = 0; i < xa.size(); ++i)
    if (!qobject_cast<QValueAxis*>(xa[i]) || !qobject_cast<QValueAxis*>(xb[i])) return false;
  return true;
}

// Moves the content of `fresh` into `shown`, which keeps its laid-out axes,
// labels and legend: far cheaper than laying out a new chart while a slider moves.
void Adopt(QChart* shown, QChart* fresh) {
  shown->setTitle(fresh->title());
  const auto ss = shown->series(), fs = fresh->series();
  for (qsizetype i = 0; i < ss.size(); ++i) {
    auto* to = static_cast<QXYSeries*>(ss[i]);
    auto* from = static_cast<QXYSeries*>(fs[i]);
    to->setName(from->name());
    to->replace(from->points());
    if (auto* scatterTo = qobject_cast<QScatterSeries*>(to)) {
      auto* scatterFrom = static_cast<QScatterSeries*>(from);
      scatterTo->setColor(scatterFrom->color());
      scatterTo->setBorderColor(scatterFrom->borderColor());
      scatterTo->setPointLabelsFormat(scatterFrom->pointLabelsFormat());
      scatterTo->setPointLabelsColor(scatterFrom->pointLabelsColor());
    } else {
      to->setPen(from->pen());
    }
    // Which markers show follows from the shape; the grey of a greyed entry does not.
    const auto tm = shown->legend()->markers(to), fm = fresh->legend()->markers(from);
    for (qsizetype k = 0; k < tm.size() && k < fm.size(); ++k) tm[k]->setLabelBrush(fm[k]->labelBrush());
  }
  const auto sa = shown->axes(), fa = fresh->axes();
  for (qsizetype i = 0; i < sa.size(); ++i) {
    auto* to = static_cast<QValueAxis*>(sa[i]);
    auto* from = static_cast<QValueAxis*>(fa[i]);
    to->setTitleText(from->titleText());
    to->setTickCount(from->tickCount());
    to->setRange(from->min(), from->max());
  }
}

}  // namespace

void TResultsPage::ReplaceChart(QChartView* view, QChart* chart) {
  QChart* old = view->chart();
  if (old && SameShape(old, chart)) {
    Adopt(old, chart);
    delete chart;
    return;
  }
  view->setChart(chart);
  delete old;
}

std::vector<TOpenFile> TResultsPage::Entries() const {
  std::vector<TOpenFile> all = files_.Files();
  all.insert(all.end(), cases_.begin(), cases_.end());
  return all;
}

void TResultsPage::Refresh() {
  const std::vector<TOpenFile> all = Entries();
  ReplaceChart(pressure_, NewPressureChart(all, picked_));
  ReplaceChart(gap_, NewGapChart(all));
  ReplaceChart(velocity_, NewVelocityChart(all, picked_));
  map_->SetFiles(all);
  FillFigures(all);
}

void TResultsPage::PickX(std::optional<double> x) {
  picked_ = x;
  const std::vector<TOpenFile> all = Entries();
  ReplaceChart(pressure_, NewPressureChart(all, picked_));
  ReplaceChart(velocity_, NewVelocityChart(all, picked_));
}

void TResultsPage::FillFigures(const std::vector<TOpenFile>& entries) {
  // A file's figures, or a case's own.
  auto figuresOf = [](const TOpenFile& f) {
    if (f.Live) return f.Figures;
    return f.Data ? KeyFigures(*f.Data) : std::vector<TKeyFigure>{};
  };
  // Rows: the figures of a file with data (every file gives the same list),
  // then those only the cases have, in their order.
  std::vector<TKeyFigure> names;
  for (const TOpenFile& f : entries)
    if (!f.Live && f.Data) names = KeyFigures(*f.Data);
  if (names.empty()) names = KeyFigures(TResultsData{});
  std::vector<std::vector<TKeyFigure>> columns;
  for (const TOpenFile& f : entries) {
    columns.push_back(figuresOf(f));
    for (const TKeyFigure& k : columns.back())
      if (std::none_of(names.begin(), names.end(), [&](const TKeyFigure& n) { return n.Name == k.Name; }))
        names.push_back(k);
  }
  figures_->clear();
  figures_->setRowCount(static_cast<int>(names.size()));
  figures_->setColumnCount(static_cast<int>(entries.size()));
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    const TKeyFigure& k = names[static_cast<std::size_t>(i)];
    const QString unit = k.Unit.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(k.Unit));
    figures_->setVerticalHeaderItem(i, new QTableWidgetItem(QString::fromStdString(k.Name) + unit));
  }
  for (int c = 0; c < static_cast<int>(entries.size()); ++c) {
    const TOpenFile& f = entries[static_cast<std::size_t>(c)];
    auto* head = new QTableWidgetItem(f.Name());
    head->setForeground(CurveColour(f));
    head->setToolTip(f.Live ? tr("Computed by the viewer") : f.Path);
    figures_->setHorizontalHeaderItem(c, head);
    const std::vector<TKeyFigure>& k = columns[static_cast<std::size_t>(c)];
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      const std::string& name = names[static_cast<std::size_t>(i)].Name;
      const auto found = std::find_if(k.begin(), k.end(), [&](const TKeyFigure& x) { return x.Name == name; });
      const QString text = found != k.end() ? QString::fromStdString(found->Text) : QStringLiteral("\u2014");
      auto* item = new QTableWidgetItem(text);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (f.Greyed()) item->setForeground(Qt::gray);
      figures_->setItem(i, c, item);
    }
  }
  figures_->resizeColumnsToContents();
  figures_->resizeRowsToContents();
  // A case's numbers change their length as its inputs move: its column is as
  // wide as the longest number, so that the page is not laid out anew.
  const int numberWidth = figures_->fontMetrics().horizontalAdvance(QStringLiteral("-1.2345678901234567e-123")) + 12;
  for (int c = 0; c < figures_->columnCount(); ++c)
    if (entries[static_cast<std::size_t>(c)].Live && figures_->columnWidth(c) < numberWidth)
      figures_->setColumnWidth(c, numberWidth);
  int width = figures_->verticalHeader()->sizeHint().width() + 2 * figures_->frameWidth() + 4;
  for (int c = 0; c < figures_->columnCount(); ++c) width += figures_->columnWidth(c);
  figures_->setFixedWidth(std::max(width, 160));
}

QImage TResultsPage::RenderImage(qreal scale) {
  QImage img((size() * scale), QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(scale);
  img.fill(Qt::white);
  map_->SetRenderRatio(scale);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    render(&p);
  }
  map_->SetRenderRatio(1);
  return img;
}

bool TResultsPage::WriteSvg(const QString& path) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QSvgGenerator svg;
  svg.setOutputDevice(&out);
  svg.setSize(size());
  svg.setViewBox(rect());
  svg.setTitle(tr("Rollcoater results"));
  svg.setDescription(tr("Pressure, gap, velocity profiles, flow map and key figures"));
  map_->SetRenderRatio(2);
  {
    QPainter p(&svg);
    render(&p);
  }
  map_->SetRenderRatio(1);
  out.close();
  return out.error() == QFileDevice::NoError;
}

}  // namespace rollcoater
