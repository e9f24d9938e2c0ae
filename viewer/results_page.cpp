/*
 * Shows the open files and then the computed cases as three charts, a flow map and a table of
 * figures, under a legend that hides entries. Refresh takes one list from Entries() and hands it
 * to every part; picking an x redraws just the pressure and velocity charts, and choosing a map
 * just the map. The picked x, the hidden keys and the map's key are kept here between refreshes,
 * so new data do not reset the view. The page does not connect to the set's Changed signal and
 * SetCases draws nothing, so a Refresh has to follow either change. The set is held by reference
 * and must outlive the page.
 */
#include "viewer/results_page.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "viewer/figure_text.h"
#include "viewer/flow_map_widget.h"
#include "viewer/legend_bar.h"

namespace rollcoater {

// A plain left click inside the plot area picks an x; everything else, Shift+left included, goes
// on to the zooming base class. A chart with no series picks nothing, since mapToValue below needs
// one.
void TPickChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) && chart() &&
      !chart()->series().isEmpty()) {
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const QPointF chartPos = chart()->mapFromScene(scenePos);
    if (chart()->plotArea().contains(chartPos)) {
      setFocus(Qt::MouseFocusReason);
      // The first series lends its axes for the mapping. Just x is passed on, so the height of the
      // click does not matter.
      emit Picked(chart()->mapToValue(chartPos, chart()->series().first()).x());
      event->accept();
      return;
    }
  }
  TZoomChartView::mousePressEvent(event);
}

// The view knows no table rows, so it sends a signed count (10 with Shift) and leaves it to
// StepPickedX to find the x.
void TPickChartView::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    emit Stepped(event->key() == Qt::Key_Left ? -step : step);
    event->accept();
    return;
  }
  TZoomChartView::keyPressEvent(event);
}

// Members are built in the order the class declares them: mapBox_ has to stay ahead of mapChoice_
// and map_, which take it as their parent. The closing Refresh needs every widget in place.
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
  // Without auto fill a child widget does not paint its own Window colour, and the white set below
  // would not show.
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
  // Comes after the loop because it puts its own sentence in front of the tooltip set there.
  pressure_->setToolTip(tr("Click or Left/Right keys: the velocity profile at that x. ") + pressure_->toolTip());
  pressure_->setCursor(Qt::CrossCursor);
  pressure_->setFocusPolicy(Qt::StrongFocus);  // the keyboard's way to pick x
  connect(pressure_, &TPickChartView::Picked, this, [this](double x) { PickX(x); });
  connect(pressure_, &TPickChartView::Stepped, this, &TResultsPage::StepPickedX);

  mapChoice_->setObjectName(QStringLiteral("FlowMapChoice"));
  mapChoice_->setToolTip(tr("The file or case the flow map shows"));
  mapChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  mapChoice_->setMinimumContentsLength(12);
  // `activated` fires for a user's choice alone, so FillFlowMap setting the index does not come
  // back here.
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
  // Tab leaves the table for the next field; the arrows still move in it.
  figures_->setTabKeyNavigation(false);
  figures_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  figures_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  figures_->setMinimumWidth(150);
  figures_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  figures_->setToolTip(tr("Ctrl+C copies the table with every digit, as tab-separated text"));
  auto* copy = new QAction(tr("&Copy table"), figures_);
  copy->setShortcut(QKeySequence::Copy);
  // The shortcut works just while the table has the focus, so Ctrl+C in other widgets keeps its
  // meaning.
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
  // The table spans all three rows in a column without stretch: the two chart columns share the
  // width that it leaves, and FitFiguresWidth sets its limit.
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

// The pointer leads into `entries` and is good only as long as that vector lives unchanged.
const TOpenFile* FindEntry(const std::vector<TOpenFile>& entries, const QString& key) {
  for (const TOpenFile& f : entries)
    if (EntryKey(f) == key) return &f;
  return nullptr;
}

}  // namespace

// Returns a fresh vector on each call; the copied entries share their parsed tables, so no figures
// are duplicated.
std::vector<TOpenFile> TResultsPage::Entries() const {
  std::vector<TOpenFile> all = files_.Files();
  all.insert(all.end(), cases_.begin(), cases_.end());
  return all;
}

// Hidden keys are pruned first because the charts and the legend all read them. An entry that goes
// and later returns is therefore shown again.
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
  legend_->SetItems(ResultsLegend(entries, style_.Hidden));
}

// The figures take three eighths of the page, or up to five twelfths where
// their columns need it (two files and a case at 1280 x 800); beyond that they scroll.
void TResultsPage::FitFiguresWidth() {
  // On a page 1280 wide the bounds are 480 and 533: columns needing 300 get 480, 500 get 500, and
  // 700 get 533 and scroll.
  const int needed = figures_->verticalHeader()->sizeHint().width() + figures_->horizontalHeader()->length() +
                     2 * figures_->frameWidth() + figures_->verticalScrollBar()->sizeHint().width();
  const int most = std::clamp(needed, width() * 3 / 8, width() * 5 / 12);
  // On a narrow page the minimum wins: at a width of 300 the share is at most 125, and the table
  // keeps its 150.
  figures_->setMaximumWidth(std::max(figures_->minimumWidth(), most));
}

void TResultsPage::resizeEvent(QResizeEvent* event) {
  FitFiguresWidth();
  QWidget::resizeEvent(event);
}

// The gap chart does not depend on the picked x and is left alone. The x is stored as given, not
// moved to a table row; no value clears the pick.
void TResultsPage::PickX(std::optional<double> x) {
  picked_ = x;
  const std::vector<TOpenFile> all = Entries();
  pressure_->Show(PressureContent(all, picked_, style_));
  velocity_->Show(VelocityContent(all, picked_, style_));
}

// Steps along the first entry that has rows, even if that entry is hidden. With x at 0, 1, 2, 3
// and 1.4 picked, the nearest row is 1, so one step right picks 2 and ten stop at 3. Of two rows
// equally near, the earlier counts.
void TResultsPage::StepPickedX(int rows) {
  for (const TOpenFile& f : Entries()) {
    if (!f.Data || f.Data->Rows() == 0) continue;
    const std::vector<double>& x = f.Data->X;
    const double from = picked_.value_or(x.front());
    const auto nearest = std::min_element(x.begin(), x.end(), [&](double a, double b) {
      return std::fabs(a - from) < std::fabs(b - from);
    });
    // With nothing picked yet the step is dropped, so the first key press picks the first row in
    // either direction.
    const long k = std::clamp<long>(static_cast<long>(nearest - x.begin()) + (picked_ ? rows : 0), 0,
                                    static_cast<long>(x.size()) - 1);
    PickX(x[static_cast<std::size_t>(k)]);
    return;
  }
}

void TResultsPage::ToggleEntry(const QString& key) {
  // remove() tells whether the key was there, so a single lookup decides between showing and
  // hiding.
  if (!style_.Hidden.remove(key)) style_.Hidden.insert(key);
  Refresh();
}

// Of A, B and C, a first call for A hides B and C; a second finds just that set hidden and clears
// it. The comparison relies on Refresh having dropped the keys of entries that are gone.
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

// Entries without rows are not offered. When there is no entry to show, mapKey_ keeps its old
// value, so the earlier choice can still be matched later.
void TResultsPage::FillFlowMap(const std::vector<TOpenFile>& entries) {
  std::vector<const TOpenFile*> maps;
  for (const TOpenFile& f : entries)
    if (f.Data && f.Data->Rows() > 0) maps.push_back(&f);
  const TOpenFile* shown = FlowMapEntryOf(entries, mapKey_);
  if (shown) mapKey_ = EntryKey(*shown);
  // Clearing and refilling the box would tell listeners of each passing index; the blocker holds
  // until the method returns.
  const QSignalBlocker quiet(mapChoice_);
  mapChoice_->clear();
  for (const TOpenFile* f : maps) {
    mapChoice_->addItem(tr("Flow map: %1").arg(f->Name()), EntryKey(*f));
    if (f == shown) mapChoice_->setCurrentIndex(mapChoice_->count() - 1);
  }
  mapChoice_->setEnabled(maps.size() > 1);
  // `shown` is good only while `entries` lives, which for ChooseFlowMap is no longer than this
  // call.
  map_->SetEntry(shown);
}

void TResultsPage::FillFigures(const std::vector<TOpenFile>& entries) { FillFiguresTable(FiguresTableOf(entries)); }

// With the same row count and column heads, cells are replaced one by one and the column widths
// stay; otherwise the table is emptied, refilled and measured anew.
void TResultsPage::FillFiguresTable(const TFiguresTable& t) {
  figuresShown_ = t;
  QStringList heads;
  for (const TFiguresTable::TColumn& c : t.Columns) heads << c.Head;
  const int rows = static_cast<int>(t.Rows.size()), columns = static_cast<int>(t.Columns.size());
  const bool sameShape = figures_->rowCount() == rows && heads == figureHeads_;
  figureHeads_ = heads;
  if (!sameShape) figures_->clear();
  figures_->setRowCount(rows);
  figures_->setColumnCount(columns);
  // A cell that reads as it did stays: every new item is a change the table lays out.
  auto same = [](const QTableWidgetItem* shown, const QTableWidgetItem& fresh) {
    // Compares what can differ between two fillings. Alignment is the same for every cell and is
    // left out; any further property that varies has to be added here, or its change would not
    // reach the table.
    return shown && shown->text() == fresh.text() && shown->data(Qt::UserRole) == fresh.data(Qt::UserRole) &&
           shown->toolTip() == fresh.toolTip() && shown->foreground() == fresh.foreground();
  };
  for (int i = 0; i < rows; ++i) {
    // Fresh items are built on the stack for comparing; a heap copy, which the table then owns, is
    // made only for a change.
    const QTableWidgetItem head(t.Rows[static_cast<std::size_t>(i)].Head);
    if (!same(figures_->verticalHeaderItem(i), head)) figures_->setVerticalHeaderItem(i, new QTableWidgetItem(head));
  }
  for (int c = 0; c < columns; ++c) {
    const TFiguresTable::TColumn& col = t.Columns[static_cast<std::size_t>(c)];
    QTableWidgetItem head(col.Head);
    head.setForeground(col.Colour);
    head.setToolTip(col.Tip);
    if (!same(figures_->horizontalHeaderItem(c), head)) figures_->setHorizontalHeaderItem(c, new QTableWidgetItem(head));
    for (int i = 0; i < rows; ++i) {
      const TFiguresTable::TRow& row = t.Rows[static_cast<std::size_t>(i)];
      // Four digits to read; every digit the value carries in the tooltip and on copy.
      QTableWidgetItem item(row.Cells[c]);
      // 1.2341 and 1.2342 both read as 1.234; the full value kept here lets `same` tell them
      // apart.
      item.setData(Qt::UserRole, row.Full[c]);
      item.setToolTip(row.Units[c].isEmpty() ? row.Full[c] : row.Full[c] + QLatin1Char(' ') + row.Units[c]);
      item.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (col.Greyed) item.setForeground(Qt::gray);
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
    // Comes last, as it reads the column widths just set.
    FitFiguresWidth();
  }
}

// Works from the table last filled in, not from its cells, whose text is shortened.
QString TResultsPage::FiguresText() const { return FiguresTableText(figuresShown_); }

}  // namespace rollcoater
