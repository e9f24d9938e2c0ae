/*
 * Shows one sweep table as a chart in a window of its own. OpenSweepChart reads the file and hands
 * the table to TSweepChartView, which keeps it together with the nominal case. A new column or
 * chart kind goes through ChoiceChanged, which sets the log box and then calls Redraw; the log box
 * calls Redraw directly. Redraw turns the widgets' Choice into content_, and Export writes that
 * same content_, so the exported chart follows the last drawing.
 */
#include "viewer/sweep_charts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/result_quantities.h"
#include "ui/windows/keyboard_return.h"
#include "viewer/export_dialog.h"
#include "viewer/headless.h"

namespace rollcoater {
namespace {

QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A label whose mnemonic moves the keyboard to `buddy`.
QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

bool IsSweepCsvName(const QString& path) { return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive); }

// Only a TRunError, the base of TSweepCsvError, becomes a false return; any other exception passes
// on. The window deletes itself when closed, so the pointer is not kept. A null error is allowed.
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

// nominal_ is computed from the member table_, because the parameter has been moved from by then;
// this needs table_ to stay declared before nominal_ in the class. NominalOf runs a whole sweep
// case, so it is done once here and not in Redraw.
TSweepChartView::TSweepChartView(TSweepTable table, const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window),
      table_(std::move(table)),
      nominal_(NominalOf(table_)),
      name_(name),
      column_(new QComboBox(this)),
      kind_(new QComboBox(this)),
      log_(new QCheckBox(tr("&Log axis"), this)),
      note_(new QLabel(this)),
      view_(new TZoomChartView(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(name + QStringLiteral(" - Rollcoater Results"));
  setObjectName(QStringLiteral("SweepChart"));
  for (const std::string_view c : ChartColumns()) column_->addItem(AxisTitle(c), Text(c));
  column_->setCurrentIndex(column_->findData(Text(SweepFirstColumn)));
  const std::vector<std::size_t> varied = table_.Varied();
  // The first kind added becomes the current one, so the order of SweepChartKinds decides how the
  // chart opens. Line is offered only when exactly one input varies, which makes varied[0] valid.
  for (const TSweepChartKind k : SweepChartKinds(table_)) {
    switch (k) {
      case TSweepChartKind::Line:
        kind_->addItem(tr("Line over %1").arg(Text(Inputs[varied[0]].Name)), QStringLiteral("line"));
        break;
      case TSweepChartKind::Family: {
        // Family is offered only when GridOf has a value, so the result is dereferenced unchecked.
        const TGridInputs g = *GridOf(table_);
        kind_->addItem(tr("Curves over %1, one per %2").arg(Text(Inputs[g.Fast].Name), Text(Inputs[g.Slow].Name)),
                       QStringLiteral("family"));
        break;
      }
      case TSweepChartKind::Histogram: kind_->addItem(tr("Histogram"), QStringLiteral("histogram")); break;
    }
  }
  log_->setToolTip(tr("The values in decades; at first where they span more than two"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumSize(480, 320);
  view_->setFocusPolicy(Qt::StrongFocus);
  view_->setToolTip(tr("Wheel: zoom; Shift+drag: zoom into a box; middle drag: pan; Home: whole chart"));
  auto* exportButton = new QPushButton(tr("&Export..."), this);
  exportButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  exportButton->setToolTip(tr("Write the chart as PNG, SVG or PDF (Ctrl+E)"));
  connect(exportButton, &QPushButton::clicked, this, &TSweepChartView::Export);
  auto* bar = new QHBoxLayout;
  bar->addWidget(Label(tr("&Column:"), column_, this));
  bar->addWidget(column_);
  bar->addSpacing(12);
  bar->addWidget(Label(tr("C&hart:"), kind_, this));
  bar->addWidget(kind_);
  bar->addWidget(log_);
  bar->addSpacing(12);
  bar->addWidget(note_, 1);
  bar->addWidget(exportButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(view_, 1);
  // Connected after the boxes are filled, so that adding items draws nothing; the call at the end
  // makes the first drawing.
  connect(column_, &QComboBox::currentIndexChanged, this, &TSweepChartView::ChoiceChanged);
  connect(kind_, &QComboBox::currentIndexChanged, this, &TSweepChartView::ChoiceChanged);
  connect(log_, &QCheckBox::toggled, this, &TSweepChartView::Redraw);
  resize(900, 600);
  ChoiceChanged();
}

void TSweepChartView::ChoiceChanged() {
  // The log scale as the new column suggests, and one drawing for both changes.
  {
    const QSignalBlocker quiet(log_);
    // The empty Log makes SweepChartLog judge by the values alone, so a log setting made by hand
    // lasts only until the next change of column or kind.
    log_->setChecked(SweepChartLog(table_, {Choice().Column, Choice().Kind, {}}));
  }
  Redraw();
}

TSweepChartChoice TSweepChartView::Choice() const {
  TSweepChartChoice c;
  c.Column = column_->currentData().toString().toStdString();
  const QString kind = kind_->currentData().toString();
  // The strings must match the item data set in the constructor; a kind without a branch here
  // would be drawn as a histogram.
  c.Kind = kind == QLatin1String("line")     ? TSweepChartKind::Line
           : kind == QLatin1String("family") ? TSweepChartKind::Family
                                             : TSweepChartKind::Histogram;
  c.Log = log_->isChecked();
  return c;
}

void TSweepChartView::Redraw() {
  const TSweepChartChoice choice = Choice();
  log_->setEnabled(choice.Kind != TSweepChartKind::Histogram);
  const std::size_t failed = table_.Rows() - table_.CompleteRows();
  note_->setText(tr("%1 rows, %2 did not complete").arg(table_.Rows()).arg(failed));
  content_ = SweepChartContent(table_, nominal_, choice);
  view_->Show(content_);
  // The chart's own legend below it: the family's values, the histogram's lines.
  QChart* chart = view_->chart();
  chart->legend()->setVisible(!content_.Legend.empty());
  chart->legend()->setAlignment(Qt::AlignBottom);
  // Each entry drawn as its line: the nominal value dashed, as in the chart.
  chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  for (QAbstractSeries* s : chart->series()) {
    const auto markers = chart->legend()->markers(s);
    for (QLegendMarker* m : markers) m->setVisible(!s->name().isEmpty());
  }
  view_->setToolTip(content_.Notes.join(QLatin1Char('\n')));
  chart->setToolTip(content_.Notes.join(QLatin1Char('\n')));
  // The text was set anew above, so the notes of earlier drawings do not pile up.
  if (!content_.Notes.isEmpty()) note_->setText(note_->text() + QStringLiteral("; ") + content_.Notes.join(QStringLiteral("; ")));
}

void TSweepChartView::Export() {
  const TKeyboardReturn back(this);
  TExportOptions start;
  // The file's name with its last suffix replaced, in the current folder: run.v2.csv suggests
  // run.v2.png.
  start.Path = QDir::current().filePath(QFileInfo(name_).completeBaseName() + QStringLiteral(".png"));
  TExportDialog dialog(start, false, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const TExportOptions o = dialog.Options();
  TPageContent page;
  page.Charts.push_back(content_);
  const QString error = ExportPage(page, o.Path, o.Page);
  if (!error.isEmpty()) QMessageBox::warning(this, tr("Export"), error);
}

}  // namespace rollcoater
