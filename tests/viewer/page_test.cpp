// The results page and the window: charts per file, legends, picking an x,
// key figures, a disappeared file greyed, the status bar while waiting.
#include <QAbstractSeries>
#include <QFile>
#include <QLegendMarker>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "model/calculation.h"
#include "report/results_file.h"
#include "test_cases.h"
#include "viewer/results_page.h"
#include "viewer/view_window.h"

namespace rollcoater {
namespace {

// Legend entries a chart shows.
QStringList LegendNames(QChart* chart) {
  QStringList names;
  for (QLegendMarker* m : chart->legend()->markers())
    if (m->isVisible()) names << m->label();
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
    EXPECT_EQ(LegendNames(v->chart()), (QStringList{"a.txt", "b.txt"}));
    // Every axis is titled with its quantity and unit.
    for (QAbstractAxis* axis : v->chart()->axes()) EXPECT_TRUE(axis->titleText().contains('(')) << axis->titleText().toStdString();
  }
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
  EXPECT_EQ(k->item(2, 0)->text(), QStringLiteral("50.000"));
  EXPECT_EQ(k->item(2, 1)->text(), QStringLiteral("40.000"));
  EXPECT_EQ(k->verticalHeaderItem(12)->text(), QStringLiteral("Pmax (Pa)"));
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
  EXPECT_EQ(LegendNames(chart), (QStringList{"a.txt", "b.txt (disappeared)"}));
  for (QLegendMarker* m : chart->legend()->markers())
    if (m->isVisible() && m->label().startsWith(QStringLiteral("b.txt"))) {
      EXPECT_EQ(m->labelBrush().color(), QColor(Qt::gray));
    }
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

TEST_F(Page, ClosingAFileRemovesItsCurves) {
  window.Files().Close(0);
  EXPECT_EQ(LegendNames(window.Page()->GapView()->chart()), QStringList{"b.txt"});
  EXPECT_EQ(window.Page()->Figures()->columnCount(), 1);
}

}  // namespace
}  // namespace rollcoater
