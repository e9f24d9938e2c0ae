// The page as a figure and the window on a small screen: labels that never
// overprint, one legend that hides and solos, a layout that fits 1180 x 720
// with a case open, the keyboard's way through the window, and the window
// taking the keyboard without a window manager.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "model/calculation.h"
#include "model/inputs.h"
#include "report/results_file.h"
#include "test_cases.h"
#include "viewer/case_panel.h"
#include "viewer/charts.h"
#include "viewer/flow_map_widget.h"
#include "viewer/legend_bar.h"
#include "viewer/results_page.h"
#include "viewer/view_window.h"

namespace rollcoater {
namespace {

// Four runs far apart: the default case, a slower one, large rolls, a thin liquid.
QStringList WriteFourFiles(const QTemporaryDir& dir) {
  struct TRun {
    const char* name;
    double r1, r2, u1, u2, h0, x2, mu;
  } runs[] = {{"default.txt", 10, 5, 50, -10, 0.25, -4, 0.05},
              {"slower.txt", 10, 5, 40, -20, 0.2, -3, 0.05},
              {"large-rolls.txt", 20, 20, 80, -5, 0.1, -8, 0.2},
              {"thin.txt", 5, 5, 30, -25, 0.4, -2.5, 0.01}};
  QStringList paths;
  for (const TRun& r : runs) {
    TCoaterCase c{r.r1, r.r2, r.u1, r.u2, r.h0, r.x2, r.mu, 1.0, dir.filePath(QLatin1String(r.name)).toStdString()};
    auto g = NewGrid();
    EXPECT_TRUE(Calculate(c, *g).Complete()) << r.name;
    EXPECT_TRUE(WriteInputData(c, '.') && WriteResultsHeader(c) && WriteResults(c, *g, '.'));
    paths << QString::fromStdString(c.FileName);
  }
  return paths;
}

// Every label of every chart inside its plot area and clear of all others.
void ExpectLabelsApart(TResultsPage* page) {
  for (QChartView* v : {page->PressureView(), page->GapView()}) {
    SCOPED_TRACE(v->chart()->title().toStdString());
    const std::vector<QRectF> shown = TChartLabels::Of(v->chart())->Shown();
    const QRectF plot = v->chart()->plotArea();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(plot.contains(shown[i])) << i;
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " " << j << ": " << shown[i].x() << "," << shown[i].y() << " "
                                                    << shown[i].width() << "x" << shown[i].height() << " and "
                                                    << shown[j].x() << "," << shown[j].y() << " " << shown[j].width()
                                                    << "x" << shown[j].height();
    }
  }
}

QStringList LabelTexts(QChart* chart) {
  QStringList texts;
  const auto& marks = TChartLabels::Of(chart)->Marks();
  for (const TChartLabels::TMark& m : marks) texts << m.Text;
  return texts;
}

TEST(FigurePage, AChartTakesTheRangesAndStepsOfItsContentWithoutAMillionTicksOnTheWay) {
  // Two axes with their zeros level, as P and dP/dx, going to ranges and
  // steps a million times larger and back, and Home after a zoom of a
  // million: each axis ends as asked, and the curve has all its points
  // while zoomed. An axis given a range with a step a
  // million times finer lays out every tick: in the wrong order this test
  // does not end.
  TZoomChartView view;
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  auto content = [](double scale) {
    TChartContent c;
    c.Axes = {{QStringLiteral("x"), Qt::AlignBottom, {-1, 1, 0.5}, 7},
              {QStringLiteral("P"), Qt::AlignLeft, {-10 * scale, 20 * scale, 10 * scale}, 8},
              {QStringLiteral("dP/dx"), Qt::AlignRight, {-50 * scale, 100 * scale, 50 * scale}, 8}};
    TSeriesContent line;  // a parabola of 201 points
    for (int k = 0; k <= 200; ++k) line.Points.append({k / 100.0 - 1, 15 * scale * (k / 100.0 - 1) * (k / 100.0 - 1)});
    c.Series = {line};
    return c;
  };
  // The whole chart draws the points that matter, a zoomed one all of them.
  const auto drawn = [&] { return qobject_cast<QLineSeries*>(view.chart()->series().first())->count(); };
  auto expectAsAsked = [&](const TChartContent& c) {
    const auto axes = view.chart()->axes();
    ASSERT_EQ(axes.size(), 3);
    for (int i = 0; i < 3; ++i) {
      auto* axis = qobject_cast<QValueAxis*>(axes[i]);
      ASSERT_NE(axis, nullptr);
      const TNiceAxis& want = c.Axes[static_cast<std::size_t>(i)].Range;
      EXPECT_EQ(axis->min(), want.Lo);
      EXPECT_EQ(axis->max(), want.Hi);
      EXPECT_EQ(axis->tickInterval(), want.Step);
    }
  };
  for (double scale : {1.0, 1e6, 1.0}) {
    SCOPED_TRACE(scale);
    view.Show(content(scale));
    expectAsAsked(content(scale));
  }
  // Zoomed in a million times; the content changes meanwhile; then Home.
  EXPECT_LT(drawn(), 150);
  for (int k = 0; k < 6; ++k) view.chart()->zoom(10);
  ASSERT_TRUE(view.chart()->isZoomed());
  view.Show(content(1000));
  EXPECT_EQ(drawn(), 201);
  view.ShowWhole();
  EXPECT_FALSE(view.chart()->isZoomed());
  expectAsAsked(content(1000));
  EXPECT_LT(drawn(), 150);

  // The wheel zooms about the pointer and draws every point; Home goes back.
  const QPoint at = view.mapFromScene(view.chart()->mapToScene(view.chart()->plotArea().center()));
  QWheelEvent wheel(at, view.mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
  EXPECT_TRUE(view.chart()->isZoomed());
  EXPECT_EQ(drawn(), 201);
  QTest::keyClick(&view, Qt::Key_Home);
  EXPECT_FALSE(view.chart()->isZoomed());
  EXPECT_LT(drawn(), 150);
}

TEST(FigurePage, TheDefaultFileAloneHasEveryLabelWorthShowing) {
  TViewWindow window;
  window.resize(1180, 720);
  window.OpenFiles({QStringLiteral(ROLLCOATER_GOLDEN_DEFAULT)});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TResultsPage* page = window.Page();
  // Pmax, H0 and H1; the file's Pmin, -2.9e-7 Pa against 28.8 Pa, is round-off: no mark, no label.
  EXPECT_EQ(LabelTexts(page->PressureView()->chart()), QStringList{"Pmax 28.8 Pa"});
  EXPECT_EQ(LabelTexts(page->GapView()->chart()), (QStringList{"H0 0.25 cm", "H1 0.303 cm"}));
  EXPECT_EQ(TChartLabels::Of(page->PressureView()->chart())->Shown().size(), 1u);
  EXPECT_EQ(TChartLabels::Of(page->GapView()->chart())->Shown().size(), 2u);
  const auto series = page->PressureView()->chart()->series();
  EXPECT_TRUE(qobject_cast<QScatterSeries*>(series[2])->isVisible());   // Pmax
  EXPECT_FALSE(qobject_cast<QScatterSeries*>(series[3])->isVisible());  // Pmin
  ExpectLabelsApart(page);
}

TEST(FigurePage, FourFilesLabelsNeverOverprintNorLeaveThePlot) {
  QTemporaryDir dir;
  TViewWindow window;
  window.OpenFiles(WriteFourFiles(dir));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (QSize size : {QSize(1180, 720), QSize(1920, 1050), QSize(900, 600)}) {
    SCOPED_TRACE(size.width());
    window.resize(size);
    QApplication::processEvents();
    ExpectLabelsApart(window.Page());
    EXPECT_GE(TChartLabels::Of(window.Page()->PressureView()->chart())->Shown().size(), 2u);
  }
}

// Whether the segment a-b passes through `r`: points along it a tenth of a
// pixel apart, the test's own geometry rather than the placer's.
bool SegmentThrough(QPointF a, QPointF b, const QRectF& r) {
  const int steps = std::max(1, static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()) * 10));
  for (int i = 0; i <= steps; ++i)
    if (r.contains(a + (b - a) * (static_cast<double>(i) / steps))) return true;
  return false;
}

// On screen no label crosses a curve or a leader line; a mark whose text has
// no clear place shows a number, and the key below the plot gives its text.
TEST(FigurePage, LabelsOnScreenAreClearOfEveryLineOrNumberedWithAKey) {
  QTemporaryDir dir;
  TViewWindow window;
  window.OpenFiles(WriteFourFiles(dir));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (QSize size : {QSize(1180, 720), QSize(1920, 1050), QSize(900, 600)}) {
    window.resize(size);
    QApplication::processEvents();
    for (QChartView* v : {window.Page()->PressureView(), window.Page()->GapView()}) {
      SCOPED_TRACE(std::to_string(size.width()) + " " + v->chart()->title().toStdString());
      QChart* chart = v->chart();
      TChartLabels* labels = TChartLabels::Of(chart);
      std::vector<QRectF> texts;
      QStringList numbers;
      for (QGraphicsItem* item : chart->childItems())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item); t && t->isVisible() && t->zValue() == 100 &&
                                                                   chart->plotArea().contains(t->pos())) {
          texts.push_back(t->mapRectToParent(t->boundingRect()).adjusted(1, 1, -1, -1));
          bool number = false;
          t->text().toInt(&number);
          if (number) numbers << t->text();
        }
      for (QAbstractSeries* s : chart->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        if (!line || !line->isVisible()) continue;
        const QList<QPointF> points = line->points();
        for (qsizetype i = 1; i < points.size(); ++i) {
          const QPointF a = chart->mapToPosition(points[i - 1], line), b = chart->mapToPosition(points[i], line);
          for (const QRectF& r : texts) ASSERT_FALSE(SegmentThrough(a, b, r)) << line->name().toStdString();
        }
      }
      for (QGraphicsItem* item : chart->childItems()) {
        auto* leader = dynamic_cast<QGraphicsLineItem*>(item);
        if (!leader || !leader->isVisible()) continue;
        for (const QRectF& r : texts) {
          EXPECT_FALSE(SegmentThrough(leader->line().p1(), leader->line().p2(), r));
        }
      }
      const QStringList key = labels->Key();
      for (const QString& n : numbers)
        EXPECT_TRUE(std::any_of(key.begin(), key.end(), [&](const QString& k) { return k.startsWith(n + "  "); }))
            << n.toStdString();
    }
  }
}

TEST(FigurePage, TheLegendHidesAnEntryEverywhereAndADoubleClickShowsItAlone) {
  QTemporaryDir dir;
  TViewWindow window;
  window.resize(1280, 800);
  window.OpenFiles(WriteFourFiles(dir));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TResultsPage* page = window.Page();
  TLegendBar* legend = page->Legend();
  const auto visible = [&](QChartView* v) {
    QStringList names;
    for (QAbstractSeries* s : v->chart()->series())
      if (!s->name().isEmpty() && s->isVisible()) names << s->name();
    return names;
  };
  const QPoint second = legend->ItemRects()[1].center();
  QTest::mouseClick(legend, Qt::LeftButton, {}, second);
  for (QChartView* v : {page->PressureView(), page->GapView(), page->VelocityView()})
    EXPECT_EQ(visible(v), (QStringList{"default.txt", "large-rolls.txt", "thin.txt"}));
  EXPECT_TRUE(legend->Items()[1].Hidden);
  QTest::mouseClick(legend, Qt::LeftButton, {}, second);
  EXPECT_EQ(visible(page->GapView()).size(), 4);

  // A double click as a display server sends it: press, release, press,
  // release, the second press also a double click.
  const auto doubleClick = [&](int item) {
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, legend->mapTo(&window, legend->ItemRects()[item].center()));
  };
  doubleClick(2);
  for (QChartView* v : {page->PressureView(), page->GapView(), page->VelocityView()})
    EXPECT_EQ(visible(v), QStringList{"large-rolls.txt"});
  doubleClick(2);
  EXPECT_EQ(visible(page->PressureView()).size(), 4);
  // The line styles are no entries to hide.
  QTest::mouseClick(legend, Qt::LeftButton, {}, legend->ItemRects()[4].center());
  EXPECT_TRUE(page->HiddenEntries().isEmpty());

  // The flow map shows the entry chosen in its list.
  QComboBox* choice = page->FlowMapChoice();
  ASSERT_EQ(choice->count(), 4);
  EXPECT_EQ(page->FlowMapEntry(), window.Files().Files()[0].Path);
  choice->setCurrentIndex(3);
  emit choice->activated(3);
  EXPECT_EQ(page->FlowMapEntry(), window.Files().Files()[3].Path);
}

TEST(FigurePage, CtrlCCopiesTheFiguresWithEveryDigit) {
  TViewWindow window;
  window.OpenFiles({QStringLiteral(ROLLCOATER_GOLDEN_DEFAULT)});
  window.AddCase();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTableWidget* t = window.Page()->Figures();
  t->setFocus();
  QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split('\n');
  ASSERT_GT(lines.size(), 12);
  EXPECT_EQ(lines[0], QStringLiteral("\tdefault_result.txt\tCase 1"));
  EXPECT_TRUE(lines.contains(QStringLiteral("Hr (cm)\t0.12630\t") +
                             QString::fromStdString(LiveNumberText(window.Case(0)->Shown().Data->Hr))))
      << QApplication::clipboard()->text().toStdString();
}

TEST(FigurePage, ANewtonianAndAPowerLawFileShareTheFiguresRows) {
  // n sits after Mu, whose unit each cell gives: the Newtonian file's Pa.s,
  // the power-law file's consistency in Pa.sⁿ.
  QTemporaryDir dir;
  QStringList paths;
  for (double n : {1.0, 0.6}) {
    TCoaterCase c = DefaultInputs();
    c.n = n;
    c.FileName = dir.filePath(n == 1 ? QStringLiteral("newtonian.txt") : QStringLiteral("power-law.txt")).toStdString();
    auto g = NewGrid();
    ASSERT_TRUE(Calculate(c, *g).Complete());
    ASSERT_TRUE(WriteInputData(c, '.') && WriteResultsHeader(c) && WriteResults(c, *g, '.'));
    paths << QString::fromStdString(c.FileName);
  }
  TViewWindow window;
  window.OpenFiles(paths);
  QStringList lines = window.Page()->FiguresText().split('\n');
  ASSERT_GT(lines.size(), 9);
  EXPECT_EQ(lines[7], QStringLiteral("Mu\t0.0500\t0.0500"));
  EXPECT_EQ(lines[8], QStringLiteral("n\t1\t0.600"));
  QTableWidget* t = window.Page()->Figures();
  EXPECT_EQ(t->item(6, 0)->text(), QStringLiteral("0.05 Pa.s"));
  EXPECT_EQ(t->item(6, 1)->text(), QStringLiteral("0.05 Pa.s\u207f"));
  EXPECT_EQ(t->item(7, 1)->text(), QStringLiteral("0.6"));
  EXPECT_EQ(lines[9].section('\t', 0, 0), QStringLiteral("N"));
  // A case's own figures come after the files' ones.
  window.AddCase();
  QStringList heads;
  for (const QString& line : window.Page()->FiguresText().split('\n')) heads << line.section('\t', 0, 0);
  const qsizetype f = heads.indexOf(QStringLiteral("F (N/m)"));
  ASSERT_GT(f, 9);
  EXPECT_EQ(heads.mid(f + 1, 4), (QStringList{"Q (cm\u00b3/s per cm)", "Tau1max (Pa)", "Tau2max (Pa)", "trials"}));
}

TEST(FigurePage, ThePlotsStayPutWhileACasesInputsChange) {
  // At 1600 x 900 the pressure chart's Pmax label has a clear place for
  // U1 = 50.5 and none for 50, where it goes into the key below the plot:
  // the key keeps its room, so that the plot does not jump with every step.
  TViewWindow window;
  window.resize(1600, 900);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QLineEdit* u1 = window.AddCase()->Field(2);
  auto plotAt = [&](const QString& value) {
    u1->setText(value);
    emit u1->textEdited(value);
    QApplication::processEvents();
    return window.Page()->PressureView()->chart()->plotArea();
  };
  const QRectF first = plotAt(QStringLiteral("50"));
  for (const QString& value : {QStringLiteral("50.5"), QStringLiteral("50"), QStringLiteral("50.5")})
    EXPECT_EQ(plotAt(value), first) << value.toStdString();
}

// Two files and a case on a laptop's screen.
class SmallScreen : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window.OpenFiles(WriteFourFiles(dir).mid(0, 2));
    panel = window.AddCase();
  }
  QTemporaryDir dir;
  TViewWindow window;
  TCasePanel* panel = nullptr;
};

TEST_F(SmallScreen, WithACaseOpenTheWindowWorksAt1180By720) {
  const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
  EXPECT_LE(least.width(), 1180);
  EXPECT_LE(least.height(), 720);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.resize(1180, 720);
  QApplication::processEvents();
  EXPECT_EQ(window.size(), QSize(1180, 720));
  // Everything to work with lies inside the window, at a usable size.
  const QRect inside = window.rect();
  QList<QWidget*> parts;
  parts << window.Page()->PressureView() << window.Page()->GapView() << window.Page()->VelocityView()
        << window.Page()->FlowMap() << window.Page()->Figures() << window.Page()->Legend();
  for (int i = 0; i < InputCount; ++i) parts << panel->Field(i) << panel->Slider(i);
  parts << panel->findChild<QPushButton*>(QStringLiteral("SaveResults")) << panel->FindTarget();
  for (QWidget* w : parts) {
    SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
    ASSERT_TRUE(w->isVisible());
    const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
    EXPECT_TRUE(inside.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_GE(w->width(), 60);
    EXPECT_GE(w->height(), 12);
  }
  for (QWidget* chart : {static_cast<QWidget*>(window.Page()->PressureView()),
                         static_cast<QWidget*>(window.Page()->FlowMap())}) {
    EXPECT_GE(chart->width(), 220);
    EXPECT_GE(chart->height(), 170);
  }
  ExpectLabelsApart(window.Page());
  // The target's greyed hint is shown whole, not cut to "0.126296...".
  QLineEdit* target = panel->FindTarget();
  ASSERT_FALSE(target->placeholderText().isEmpty());
  EXPECT_LE(target->fontMetrics().horizontalAdvance(target->placeholderText()) + 12, target->width())
      << target->placeholderText().toStdString() << " in " << target->width();
}

// At 1280 x 800 the figures of both files and the case are all in sight: no
// column scrolled away, none cut at the table's edge.
TEST_F(SmallScreen, At1280By800TheFiguresShowEveryColumnWhole) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.resize(1280, 800);
  QApplication::processEvents();
  ASSERT_EQ(window.size(), QSize(1280, 800));
  QTableWidget* t = window.Page()->Figures();
  ASSERT_EQ(t->columnCount(), 3);
  EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
  const int last = t->columnCount() - 1;
  EXPECT_LE(t->columnViewportPosition(last) + t->columnWidth(last), t->viewport()->width());
  EXPECT_GE(t->columnViewportPosition(0), 0);
}

TEST_F(SmallScreen, TabGoesThroughThePanelAsItReadsAndEveryStopIsSeen) {
  window.resize(1280, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  panel->Field(0)->setFocus();
  QStringList stops;
  for (int i = 0; i < 40; ++i) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible()) << f->metaObject()->className();
    EXPECT_GT(f->width() * f->height(), 0);
    QString name = f->objectName();
    if (qobject_cast<QSlider*>(f)) name = QStringLiteral("slider");
    if (!stops.isEmpty() && f == panel->Field(0)) break;
    stops << name;
    QTest::keyClick(f, Qt::Key_Tab);
  }
  const QStringList expected = {
      "R1", "slider", "R2", "slider", "U1", "slider", "U2", "slider", "H0", "slider", "X2", "slider", "Mu", "slider",
      "n", "slider",
      "LoadInputs", "SaveResults", "FindVary", "FindQuantity", "FindTarget", "BracketLo", "BracketHi", "Find"};
  ASSERT_GE(stops.size(), expected.size()) << stops.join(' ').toStdString();
  EXPECT_EQ(stops.mid(0, expected.size()), expected) << stops.join(' ').toStdString();
  // Then the page: the pressure chart (its x for u(y) by the arrow keys), the figures.
  EXPECT_TRUE(stops.contains(QStringLiteral("PressureChart"))) << stops.join(' ').toStdString();
  EXPECT_TRUE(stops.contains(QStringLiteral("KeyFigures"))) << stops.join(' ').toStdString();
}

TEST_F(SmallScreen, TheKeyboardReachesEverything) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // No window manager here: the window takes the keyboard by itself.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(QApplication::activeWindow(), &window);

  // The arrow keys move the picked x one row at a time.
  QWidget* pressure = window.Page()->PressureView();
  pressure->setFocus();
  QTest::keyClick(pressure, Qt::Key_Right);
  ASSERT_TRUE(window.Page()->PickedX().has_value());
  const double first = *window.Page()->PickedX();
  QTest::keyClick(pressure, Qt::Key_Right);
  EXPECT_NEAR(*window.Page()->PickedX() - first, 0.01, 1e-9);
  QTest::keyClick(pressure, Qt::Key_Left);
  EXPECT_EQ(*window.Page()->PickedX(), first);

  // Ctrl+E asks what to export; after the dialog the window has the keyboard again.
  auto* exportAction = window.findChild<QAction*>(QStringLiteral("Export"));
  ASSERT_NE(exportAction, nullptr);
  EXPECT_EQ(exportAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  bool asked = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    asked = dialog != nullptr;
    if (dialog) QTest::keyClick(dialog, Qt::Key_Escape);
  });
  exportAction->trigger();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));

  // Ctrl+W closes the case, then the files.
  auto* close = window.findChild<QAction*>(QStringLiteral("CloseCurrent"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->shortcut(), QKeySequence(QKeySequence::Close));
  close->trigger();
  EXPECT_EQ(window.CaseCount(), 0);
  close->trigger();
  EXPECT_EQ(window.Files().Files().size(), 1u);
}

TEST_F(SmallScreen, ShortcutsWorkFromEveryFieldTabLeavesTheTableAndMnemonicsAreUnderlined) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Ctrl+E from a case's field, whose line edit would take it as "end of line".
  QWidget* field = panel->Field(2);
  field->setFocus();
  // Each label of the dialog with a mnemonic has the field it moves to: the
  // letter shows underlined and Alt with it moves there (no "&File:" shown as such).
  QMap<QString, QString> buddies;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (l->text().contains(QLatin1Char('&'))) buddies[l->text()] = l->buddy() ? l->buddy()->objectName() : QString();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(buddies.value(QStringLiteral("&File:")), QStringLiteral("ExportPath"));
  EXPECT_EQ(buddies.value(QStringLiteral("&Width:")), QStringLiteral("ExportWidth"));
  EXPECT_EQ(buddies.value(QStringLiteral("&Height:")), QStringLiteral("ExportHeight"));
  EXPECT_EQ(buddies.value(QStringLiteral("&Text:")), QStringLiteral("ExportFont"));
  EXPECT_EQ(buddies.value(QStringLiteral("&Resolution:")), QStringLiteral("ExportDpi"));
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  // Tab leaves the figures table; Ctrl+C still copies it.
  QTableWidget* table = window.Page()->Figures();
  table->setFocus();
  QTest::keyClick(table, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), table);
  table->setFocus();
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QLatin1Char('\t')));
}

}  // namespace
}  // namespace rollcoater
