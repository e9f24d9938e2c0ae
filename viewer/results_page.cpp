#include "viewer/results_page.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "model/inputs.h"
#include "viewer/figure_text.h"
#include "viewer/flow_map_widget.h"
#include "viewer/key_figures.h"
#include "viewer/legend_bar.h"

namespace rollcoater {

void TPickChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) && chart() &&
      !chart()->series().isEmpty()) {
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const QPointF chartPos = chart()->mapFromScene(scenePos);
    if (chart()->plotArea().contains(chartPos)) {
      setFocus(Qt::MouseFocusReason);
      emit Picked(chart()->mapToValue(chartPos, chart()->series().first()).x());
      event->accept();
      return;
    }
  }
  TZoomChartView::mousePressEvent(event);
}

void TPickChartView::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    emit Stepped(event->key() == Qt::Key_Left ? -step : step);
    event->accept();
    return;
  }
  TZoomChartView::keyPressEvent(event);
}

TResultsPage::TResultsPage(const TResultsSet& files, QWidget* parent)
    : QWidget(parent),
      files_(files),
      legend_(new TLegendBar(this)),
      pressure_(new TPickChartView(this)),
      gap_(new TZoomChartView(this)),
      velocity_(new TZoomChartView(this)),
      mapBox_(new QWidget(this)),
      mapChoice_(new QComboBox(mapBox_)),
      map_(new TFlowMapWidget(mapBox_)),
      figures_(new QTableWidget(this)) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // A chart with the keyboard shows it by its frame.
  setStyleSheet(QStringLiteral("QChartView { border: 2px solid transparent; }"
                               "QChartView:focus { border: 2px solid palette(highlight); }"));
  for (QChartView* v : {static_cast<QChartView*>(pressure_), static_cast<QChartView*>(gap_),
                        static_cast<QChartView*>(velocity_)}) {
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumSize(240, 190);
    v->setChart(new QChart);
    v->setToolTip(tr("Wheel: zoom; Shift+drag: zoom into a box; middle drag: pan; Home: whole chart; "
                     "legend above: click hides, double-click shows alone"));
  }
  pressure_->setObjectName(QStringLiteral("PressureChart"));
  pressure_->setToolTip(tr("Click or Left/Right keys: the velocity profile at that x. ") + pressure_->toolTip());
  pressure_->setCursor(Qt::CrossCursor);
  pressure_->setFocusPolicy(Qt::StrongFocus);  // the keyboard's way to pick x
  connect(pressure_, &TPickChartView::Picked, this, [this](double x) { PickX(x); });
  connect(pressure_, &TPickChartView::Stepped, this, &TResultsPage::StepPickedX);

  mapChoice_->setObjectName(QStringLiteral("FlowMapChoice"));
  mapChoice_->setToolTip(tr("The file or case the flow map shows"));
  mapChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  mapChoice_->setMinimumContentsLength(12);
  connect(mapChoice_, &QComboBox::activated, this,
          [this](int i) { ChooseFlowMap(mapChoice_->itemData(i).toString()); });
  auto* mapLayout = new QVBoxLayout(mapBox_);
  mapLayout->setContentsMargins(0, 0, 0, 0);
  mapLayout->setSpacing(2);
  mapLayout->addWidget(mapChoice_);
  mapLayout->addWidget(map_, 1);

  figures_->setObjectName(QStringLiteral("KeyFigures"));
  figures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  figures_->setSelectionMode(QAbstractItemView::NoSelection);
  figures_->setFocusPolicy(Qt::StrongFocus);
  figures_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  figures_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  figures_->setMinimumWidth(150);
  figures_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  figures_->setToolTip(tr("Ctrl+C copies the table with every digit, as tab-separated text"));
  auto* copy = new QAction(tr("&Copy table"), figures_);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(FiguresText()); });
  figures_->addAction(copy);
  figures_->setContextMenuPolicy(Qt::ActionsContextMenu);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setSpacing(6);
  grid->addWidget(legend_, 0, 0, 1, 2);
  grid->addWidget(pressure_, 1, 0);
  grid->addWidget(gap_, 1, 1);
  grid->addWidget(velocity_, 2, 0);
  grid->addWidget(mapBox_, 2, 1);
  grid->addWidget(figures_, 0, 2, 3, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  grid->setRowStretch(2, 1);
  connect(legend_, &TLegendBar::Clicked, this, &TResultsPage::ToggleEntry);
  connect(legend_, &TLegendBar::DoubleClicked, this, &TResultsPage::SoloEntry);
  setTabOrder(pressure_, mapChoice_);
  setTabOrder(mapChoice_, figures_);
  Refresh();
}

namespace {

const TOpenFile* FindEntry(const std::vector<TOpenFile>& entries, const QString& key) {
  for (const TOpenFile& f : entries)
    if (EntryKey(f) == key) return &f;
  return nullptr;
}

}  // namespace

std::vector<TOpenFile> TResultsPage::Entries() const {
  std::vector<TOpenFile> all = files_.Files();
  all.insert(all.end(), cases_.begin(), cases_.end());
  return all;
}

void TResultsPage::Refresh() {
  const std::vector<TOpenFile> all = Entries();
  // Entries that are gone are no longer hidden.
  for (auto it = style_.Hidden.begin(); it != style_.Hidden.end();)
    it = FindEntry(all, *it) ? std::next(it) : style_.Hidden.erase(it);
  pressure_->Show(PressureContent(all, picked_, style_));
  gap_->Show(GapContent(all, style_));
  velocity_->Show(VelocityContent(all, picked_, style_));
  FillFlowMap(all);
  FillFigures(all);
  FillLegend(all);
}

void TResultsPage::FillLegend(const std::vector<TOpenFile>& entries) {
  std::vector<TLegendItem> items;
  for (const TOpenFile& f : entries) {
    if (!f.Data) continue;
    const QPen pen = CurvePen(f, Qt::SolidLine);
    items.push_back({EntryKey(f), LegendName(f), pen.color(), Qt::SolidLine, pen.widthF(), f.Greyed(),
                     style_.Hidden.contains(EntryKey(f))});
  }
  const QColor key(90, 90, 90);
  items.push_back({{}, tr("solid: P, H, u at the inlet"), key, Qt::SolidLine, 1.5, false, false});
  items.push_back({{}, tr("dashed: dP/dx, u at the picked x"), key, Qt::DashLine, 1.5, false, false});
  legend_->SetItems(std::move(items));
}

// The figures never take more than three eighths of the page from the charts; they scroll.
void TResultsPage::resizeEvent(QResizeEvent* event) {
  figures_->setMaximumWidth(std::max(figures_->minimumWidth(), width() * 3 / 8));
  QWidget::resizeEvent(event);
}

void TResultsPage::PickX(std::optional<double> x) {
  picked_ = x;
  const std::vector<TOpenFile> all = Entries();
  pressure_->Show(PressureContent(all, picked_, style_));
  velocity_->Show(VelocityContent(all, picked_, style_));
}

void TResultsPage::StepPickedX(int rows) {
  for (const TOpenFile& f : Entries()) {
    if (!f.Data || f.Data->Rows() == 0) continue;
    const std::vector<double>& x = f.Data->X;
    const double from = picked_.value_or(x.front());
    const auto nearest = std::min_element(x.begin(), x.end(), [&](double a, double b) {
      return std::fabs(a - from) < std::fabs(b - from);
    });
    const long k = std::clamp<long>(static_cast<long>(nearest - x.begin()) + (picked_ ? rows : 0), 0,
                                    static_cast<long>(x.size()) - 1);
    PickX(x[static_cast<std::size_t>(k)]);
    return;
  }
}

void TResultsPage::ToggleEntry(const QString& key) {
  if (!style_.Hidden.remove(key)) style_.Hidden.insert(key);
  Refresh();
}

void TResultsPage::SoloEntry(const QString& key) {
  QSet<QString> others;
  for (const TOpenFile& f : Entries())
    if (EntryKey(f) != key) others.insert(EntryKey(f));
  style_.Hidden = style_.Hidden == others ? QSet<QString>() : others;
  Refresh();
}

void TResultsPage::ChooseFlowMap(const QString& key) {
  mapKey_ = key;
  FillFlowMap(Entries());
}

void TResultsPage::FillFlowMap(const std::vector<TOpenFile>& entries) {
  std::vector<const TOpenFile*> maps;
  for (const TOpenFile& f : entries)
    if (f.Data && f.Data->Rows() > 0) maps.push_back(&f);
  // The chosen entry while it has a solution, else the first that has.
  const TOpenFile* shown = FindEntry(entries, mapKey_);
  if (!shown || !shown->Data || shown->Data->Rows() == 0) shown = maps.empty() ? nullptr : maps.front();
  if (shown) mapKey_ = EntryKey(*shown);
  const QSignalBlocker quiet(mapChoice_);
  mapChoice_->clear();
  for (const TOpenFile* f : maps) {
    mapChoice_->addItem(tr("Flow map: %1").arg(f->Name()), EntryKey(*f));
    if (f == shown) mapChoice_->setCurrentIndex(mapChoice_->count() - 1);
  }
  mapChoice_->setEnabled(maps.size() > 1);
  map_->SetEntry(shown);
}

void TResultsPage::FillFigures(const std::vector<TOpenFile>& entries) {
  // A file's figures, or a case's own.
  auto figuresOf = [](const TOpenFile& f) {
    if (f.Live) return f.Figures;
    return f.Data ? KeyFigures(*f.Data) : std::vector<TKeyFigure>{};
  };
  // Rows: the inputs and the figures of every file, each where its list has
  // it (n after Mu), then the figures only the cases have, in their order.
  std::vector<TKeyFigure> names = KeyFigures(TResultsData{});
  std::vector<std::vector<TKeyFigure>> columns;
  for (const TOpenFile& f : entries) {
    columns.push_back(figuresOf(f));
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
  QStringList heads;
  for (const TOpenFile& f : entries) heads << f.Name();
  const bool sameShape = figures_->rowCount() == static_cast<int>(names.size()) && heads == figureHeads_;
  figureHeads_ = heads;
  if (!sameShape) figures_->clear();
  figures_->setRowCount(static_cast<int>(names.size()));
  figures_->setColumnCount(static_cast<int>(entries.size()));
  // A cell that reads as it did stays: every new item is a change the table lays out.
  auto same = [](const QTableWidgetItem* shown, const QTableWidgetItem& fresh) {
    return shown && shown->text() == fresh.text() && shown->data(Qt::UserRole) == fresh.data(Qt::UserRole) &&
           shown->toolTip() == fresh.toolTip() && shown->foreground() == fresh.foreground();
  };
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    const TKeyFigure& k = names[static_cast<std::size_t>(i)];
    // The units of the row's figures: Mu is K, in Pa.s^n, for a power-law liquid.
    QStringList units;
    for (const std::vector<TKeyFigure>& column : columns)
      for (const TKeyFigure& x : column)
        if (x.Name == k.Name && !x.Unit.empty() && !units.contains(QString::fromStdString(x.Unit)))
          units << QString::fromStdString(x.Unit);
    if (units.isEmpty() && !k.Unit.empty()) units << QString::fromStdString(k.Unit);
    const QString unit = units.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(units.join(tr(" or ")));
    const QTableWidgetItem head(QString::fromStdString(k.Name) + unit);
    if (!same(figures_->verticalHeaderItem(i), head)) figures_->setVerticalHeaderItem(i, new QTableWidgetItem(head));
  }
  for (int c = 0; c < static_cast<int>(entries.size()); ++c) {
    const TOpenFile& f = entries[static_cast<std::size_t>(c)];
    QTableWidgetItem head(f.Name());
    head.setForeground(CurveColour(f));
    head.setToolTip(f.Live ? tr("Computed by the viewer") : f.Path);
    if (!same(figures_->horizontalHeaderItem(c), head)) figures_->setHorizontalHeaderItem(c, new QTableWidgetItem(head));
    const std::vector<TKeyFigure>& k = columns[static_cast<std::size_t>(c)];
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      const TKeyFigure& row = names[static_cast<std::size_t>(i)];
      const auto found = std::find_if(k.begin(), k.end(), [&](const TKeyFigure& x) { return x.Name == row.Name; });
      QTableWidgetItem item;
      if (found != k.end()) {
        // Four digits to read; every digit the value carries in the tooltip and on copy.
        const QString full = QString::fromStdString(found->Text);
        item.setText(QString::fromStdString(EngineeringText(found->Value)));
        item.setData(Qt::UserRole, full);
        item.setToolTip(found->Unit.empty() ? full : full + QLatin1Char(' ') + QString::fromStdString(found->Unit));
      } else {
        item.setText(QStringLiteral("\u2014"));
      }
      item.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (f.Greyed()) item.setForeground(Qt::gray);
      if (!same(figures_->item(i, c), item)) figures_->setItem(i, c, new QTableWidgetItem(item));
    }
  }
  if (!sameShape) {
    figures_->resizeColumnsToContents();
    figures_->resizeRowsToContents();
    // A number of four digits changes its length as a case's inputs move: its
    // column is as wide as the longest such number, so that the page is not laid out anew.
    const int numberWidth = figures_->fontMetrics().horizontalAdvance(QStringLiteral("-888.8e-18")) + 12;
    for (int c = 0; c < figures_->columnCount(); ++c)
      if (figures_->columnWidth(c) < numberWidth) figures_->setColumnWidth(c, numberWidth);
  }
}

QString TResultsPage::FiguresText() const {
  QString s;
  for (int c = 0; c < figures_->columnCount(); ++c) s += QLatin1Char('\t') + figures_->horizontalHeaderItem(c)->text();
  s += QLatin1Char('\n');
  for (int r = 0; r < figures_->rowCount(); ++r) {
    s += figures_->verticalHeaderItem(r)->text();
    for (int c = 0; c < figures_->columnCount(); ++c) {
      const QTableWidgetItem* item = figures_->item(r, c);
      s += QLatin1Char('\t') + (item ? item->data(Qt::UserRole).toString() : QString());
    }
    s += QLatin1Char('\n');
  }
  return s;
}

void TResultsPage::SetPanels(unsigned panels) {
  legend_->setVisible(panels & (PanelPressure | PanelGap | PanelVelocity));
  pressure_->setVisible(panels & PanelPressure);
  gap_->setVisible(panels & PanelGap);
  velocity_->setVisible(panels & PanelVelocity);
  mapBox_->setVisible(panels & PanelFlowMap);
  figures_->setVisible(panels & PanelFigures);
  // A static picture has no list to choose from: the map's title names its entry.
  mapChoice_->setVisible(false);
}

void TResultsPage::SetAnnotations(bool on) {
  style_.Annotations = on;
  Refresh();
}

void TResultsPage::ShowAs(const TResultsPage& other) {
  cases_ = other.cases_;
  style_.Hidden = other.style_.Hidden;
  picked_ = other.picked_;
  mapKey_ = other.mapKey_;
  Refresh();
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

QByteArray TResultsPage::SvgBytes() {
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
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
  return bytes;
}

}  // namespace rollcoater
