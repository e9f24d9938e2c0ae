// A sweep's CSV opened in the viewer: its window, the line over the varied
// input, the histogram with the nominal case marked, refused files.
#include <QAreaSeries>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cstdlib>

#include "viewer/sweep_charts.h"
#include "viewer/view_window.h"

namespace rollcoater {
namespace {

class SweepWindow : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // Opens what rollcoater-sweep writes for `args` in the window; its chart window.
  TSweepChartView* Open(const QString& args, const QString& name) {
    const QString path = dir.filePath(name);
    const QString command = QStringLiteral(ROLLCOATER_SWEEP " %1 --quiet -j 2 -o %2").arg(args, path);
    EXPECT_EQ(std::system(command.toLocal8Bit().constData()), 0);
    window.OpenFiles({path}, true);
    const auto views = window.findChildren<TSweepChartView*>();
    return views.isEmpty() ? nullptr : views.back();
  }

  // Saves the chart window for the docs when ROLLCOATER_SCREENSHOTS names a folder.
  static void Screenshot(TSweepChartView* v, const char* name) {
    if (const char* folder = std::getenv("ROLLCOATER_SCREENSHOTS"))
      v->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
  }

  QTemporaryDir dir;
  TViewWindow window;
};

TEST_F(SweepWindow, OneVariedInputOpensAsALineOfAnyColumn) {
  TSweepChartView* v = Open(QStringLiteral("U2=-40:-2/39"), QStringLiteral("u2.csv"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->KindBox()->currentText(), QStringLiteral("Line over U2"));
  EXPECT_EQ(v->ColumnBox()->currentData().toString(), QStringLiteral("Hr"));
  Screenshot(v, "sweep-line.png");
  for (const QString& column : {QStringLiteral("Hr"), QStringLiteral("Pmax")}) {
    v->ColumnBox()->setCurrentIndex(v->ColumnBox()->findData(column));
    QChart* chart = v->View()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    const auto* line = qobject_cast<QLineSeries*>(chart->series().front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->count(), 39);
    EXPECT_EQ(line->at(0).x(), -40);
    QStringList titles;
    for (QAbstractAxis* a : chart->axes()) titles << a->titleText();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("U2 (cm/s)"), column + (column == "Hr" ? " (cm)" : " (Pa)")}));
  }
  // The same rows as a histogram.
  v->KindBox()->setCurrentIndex(v->KindBox()->findData(QStringLiteral("histogram")));
  EXPECT_NE(qobject_cast<QAreaSeries*>(v->View()->chart()->series().front()), nullptr);
}

TEST_F(SweepWindow, TwoVariedInputsOpenAsAHistogramWithTheNominalMarked) {
  TSweepChartView* v = Open(QStringLiteral("U2=-11:-9/41 H0=0.245:0.255/21"), QStringLiteral("spread.csv"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->KindBox()->count(), 1);  // no line over two inputs
  EXPECT_EQ(v->KindBox()->currentData().toString(), QStringLiteral("histogram"));
  Screenshot(v, "sweep-histogram.png");
  QChart* chart = v->View()->chart();
  ASSERT_EQ(chart->series().size(), 2);
  // The bars: two points a bin, 2·cbrt(861) = 19.04 rounded up to 20 bins.
  const auto* bars = qobject_cast<QAreaSeries*>(chart->series()[0]);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->upperSeries()->count(), 40);
  qreal total = 0;
  for (int i = 0; i < bars->upperSeries()->count(); i += 2) total += bars->upperSeries()->at(i).y();
  EXPECT_EQ(total, 861);
  // The nominal case: U2 = -10 and H0 = 0.25, the medians, calculated.
  EXPECT_EQ(v->Nominal().Inputs[3], -10);
  EXPECT_EQ(v->Nominal().Inputs[4], 0.25);
  const auto* mark = qobject_cast<QLineSeries*>(chart->series()[1]);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->at(0).x(), v->Nominal().Row.Hr);
  EXPECT_EQ(mark->at(1).x(), v->Nominal().Row.Hr);
  EXPECT_TRUE(mark->name().startsWith(QStringLiteral("nominal (inputs' medians): 0.1263"))) << mark->name().toStdString();
}

TEST_F(SweepWindow, RefusedFilesSayWhereAndOpenNoWindow) {
  const QString path = dir.filePath(QStringLiteral("bad.csv"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("R1,R2\n1,2\n");
  f.close();
  window.OpenFiles({path}, true);
  EXPECT_TRUE(window.findChildren<TSweepChartView*>().isEmpty());
  EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("bad.csv: line 1: expected the header row")))
      << window.statusBar()->currentMessage().toStdString();
  EXPECT_TRUE(window.Files().Files().empty());  // and no results file either
}

}  // namespace
}  // namespace rollcoater
