// The results page and the window: charts per file, legends, picking an x,
// key figures, a disappeared file greyed, the status bar while waiting.
#include <QAbstractSeries>
#include <QFile>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "model/calculation.h"
#include "report/results_file.h"
#include "test_cases.h"
#include "viewer/legend_bar.h"
#include "viewer/results_page.h"
#include "viewer/view_window.h"

namespace rollcoater {
namespace {

// The page legend's entries of files and cases (not those of line styles).
QStringList LegendNames(const TResultsPage* page) {
  QStringList names;
  for (const TLegendItem& i : page->Legend()->Items())
    if (!i.Key.isEmpty()) names << i.Text;
  return names;
}

// The names of a chart's curves of files and cases.
QStringList CurveNames(QChart* chart) {
  QStringList names;
  for (QAbstractSeries* s : chart->series())
    if (!s->name().isEmpty()) names << s->name();
  return names;
}

class Page : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (auto [name, u1] : {std::pair{"a.txt", 50.0}, std::pair{"b.txt", 40.0}}) {
      TCoaterCase c = DefaultCase();
      c.U1 = u1;
      c.FileName = dir.filePath(QString::fromLatin1(name)).toStdString();
      auto g = NewGrid();
      ASSERT_TRUE(Calculate(c, *g).Complete());
      ASSERT_TRUE(WriteInputData(c, '.') && WriteResultsHeader(c) && WriteResults(c, *g, '.'));
      paths << QString::fromStdString(c.FileName);
    }
    window.resize(1400, 900);
    window.OpenFiles(paths);
  }

  QTemporaryDir dir;
  QStringList paths;
  TViewWindow window;
};

TEST_F(Page, EachFileHasItsCurvesAndLegendEntry) {
  TResultsPage* page = window.Page();
  for (QChartView* v : {page->PressureView(), page->GapView(), page->VelocityView()}) {
    SCOPED_TRACE(v->chart()->title().toStdString());
    EXPECT_EQ(CurveNames(v->chart()), (QStringList{"a.txt", "b.txt"}));
    // Every axis is titled with its quantity and unit.
    for (QAbstractAxis* axis : v->chart()->axes()) EXPECT_TRUE(axis->titleText().contains('(')) << axis->titleText().toStdString();
  }
  // One legend for all: each file, then what solid and dashed mean.
  EXPECT_EQ(LegendNames(page), (QStringList{"a.txt", "b.txt"}));
  ASSERT_EQ(page->Legend()->Items().size(), 4u);
  EXPECT_TRUE(page->Legend()->Items()[2].Text.startsWith(QStringLiteral("solid: P")));
  EXPECT_TRUE(page->Legend()->Items()[3].Text.startsWith(QStringLiteral("dashed: dP/dx")));
  // P and dP/dx per file, and the two extremes marked.
  EXPECT_EQ(page->PressureView()->chart()->series().size(), 2 * 4);
  // H and the marks of H0 and H1.
  EXPECT_EQ(page->GapView()->chart()->series().size(), 2 * 3);
  EXPECT_EQ(page->VelocityView()->chart()->series().size(), 2);
  EXPECT_EQ(window.StatusText(), QStringLiteral("2 file(s) open"));
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("a.txt, b.txt")));

  QTableWidget* k = page->Figures();
  ASSERT_EQ(k->columnCount(), 2);
  EXPECT_EQ(k->horizontalHeaderItem(0)->text(), QStringLiteral("a.txt"));
  EXPECT_EQ(k->verticalHeaderItem(2)->text(), QStringLiteral("U1 (cm/s)"));
  // Four digits to read; the file's own digits in the tooltip and on copy.
  EXPECT_EQ(k->item(2, 0)->text(), QStringLiteral("50"));
  EXPECT_EQ(k->item(2, 0)->data(Qt::UserRole).toString(), QStringLiteral("50.000"));
  EXPECT_EQ(k->item(2, 1)->toolTip(), QStringLiteral("40.000 cm/s"));
  // n of every file after Mu, 1 for a Newtonian liquid.
  EXPECT_EQ(k->verticalHeaderItem(7)->text(), QStringLiteral("n"));
  EXPECT_EQ(k->item(7, 0)->text(), QStringLiteral("1"));
  EXPECT_EQ(k->verticalHeaderItem(13)->text(), QStringLiteral("Pmax (Pa)"));
}

TEST_F(Page, AClickOnThePressureChartPicksTheProfile) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TResultsPage* page = window.Page();
  QChartView* view = page->PressureView();
  QChart* chart = view->chart();
  // The middle of the plot area, in the view's viewport.
  const QPointF scenePoint = chart->mapToScene(chart->plotArea().center());
  const QPoint at = view->mapFromScene(scenePoint);
  const double expected = chart->mapToValue(chart->plotArea().center(), chart->series().first()).x();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(page->PickedX().has_value());
  EXPECT_NEAR(*page->PickedX(), expected, 0.05);
  // The profile at the picked x joins the inlet profile of each file.
  EXPECT_EQ(page->VelocityView()->chart()->series().size(), 4);
  EXPECT_TRUE(page->VelocityView()->chart()->title().contains(QStringLiteral("x = ")));
  window.hide();
}

TEST_F(Page, ADisappearedFileIsGreyedNotRemoved) {
  QSignalSpy changed(&window.Files(), &TResultsSet::Changed);
  ASSERT_TRUE(QFile::remove(paths[1]));
  ASSERT_TRUE(changed.wait(5000));
  QChart* chart = window.Page()->PressureView()->chart();
  EXPECT_EQ(LegendNames(window.Page()), (QStringList{"a.txt", "b.txt (disappeared)"}));
  EXPECT_FALSE(window.Page()->Legend()->Items()[0].Greyed);
  EXPECT_TRUE(window.Page()->Legend()->Items()[1].Greyed);
  EXPECT_EQ(qobject_cast<QLineSeries*>(chart->series()[4])->pen().color(), QColor(Qt::gray));
  EXPECT_EQ(chart->series().size(), 2 * 4);
  EXPECT_TRUE(window.StatusText().contains(QStringLiteral("Disappeared: b.txt")));
  EXPECT_EQ(window.Page()->Figures()->horizontalHeaderItem(1)->foreground().color(), QColor(Qt::gray));
}

TEST_F(Page, WaitingIsToldInTheStatusBar) {
  QSignalSpy changed(&window.Files(), &TResultsSet::Changed);
  TCoaterCase c = DefaultCase();
  c.FileName = paths[0].toStdString();
  ASSERT_TRUE(WriteInputData(c, '.'));
  ASSERT_TRUE(changed.wait(5000));
  EXPECT_TRUE(window.StatusText().startsWith(QStringLiteral("Waiting for a complete file: a.txt")))
      << window.StatusText().toStdString();
  EXPECT_EQ(window.Page()->PressureView()->chart()->series().size(), 2 * 4);  // the last picture stays
}

TEST_F(Page, AFileWithOnlyItsInputSectionSaysSoAndIsFollowed) {
  // A run that is still going, or that ended with an error after its inputs.
  TCoaterCase c = DefaultCase();
  c.FileName = dir.filePath(QStringLiteral("running.txt")).toStdString();
  ASSERT_TRUE(WriteInputData(c, '.'));
  window.OpenFiles({QString::fromStdString(c.FileName)});
  EXPECT_TRUE(window.StatusText().startsWith(QStringLiteral("running.txt: only the input section so far")))
      << window.StatusText().toStdString();
  EXPECT_FALSE(window.StatusText().contains(QStringLiteral("last complete reading")));
  // Once the run has written its results, the file is shown.
  QSignalSpy changed(&window.Files(), &TResultsSet::Changed);
  auto g = NewGrid();
  ASSERT_TRUE(Calculate(c, *g).Complete());
  ASSERT_TRUE(WriteResultsHeader(c) && WriteResults(c, *g, '.'));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.StatusText() == QStringLiteral("3 file(s) open"); }, 10000))
      << window.StatusText().toStdString();
  EXPECT_EQ(LegendNames(window.Page()), (QStringList{"a.txt", "b.txt", "running.txt"}));
}

TEST_F(Page, ClosingAFileRemovesItsCurves) {
  window.Files().Close(0);
  EXPECT_EQ(LegendNames(window.Page()), QStringList{"b.txt"});
  EXPECT_EQ(CurveNames(window.Page()->GapView()->chart()), QStringList{"b.txt"});
  EXPECT_EQ(window.Page()->Figures()->columnCount(), 1);
}

}  // namespace
}  // namespace rollcoater
