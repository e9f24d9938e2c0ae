// A sweep's CSV opened in the viewer: its window, the line over the varied
// input, the histogram with the nominal case marked, refused files.
#include <QCheckBox>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QSet>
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
    const TChartContent& c = v->Content();
    ASSERT_EQ(c.Series.size(), 1u);
    EXPECT_EQ(c.Series[0].Points.size(), 39);
    EXPECT_EQ(c.Series[0].Points[0].x(), -40);
    ASSERT_EQ(c.Axes.size(), 2u);
    EXPECT_EQ(c.Axes[0].Title, QStringLiteral("U2 (cm/s)"));
    EXPECT_EQ(c.Axes[1].Title, column + (column == "Hr" ? " (cm)" : " (Pa)"));
    // The results page's chart view: its chart holds the curve, with the points that matter.
    const auto* line = qobject_cast<QLineSeries*>(v->View()->chart()->series().front());
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->count(), 2);
    EXPECT_EQ(line->at(0).x(), -40);
  }
  // The same rows as a histogram: filled bars.
  v->KindBox()->setCurrentIndex(v->KindBox()->findData(QStringLiteral("histogram")));
  EXPECT_TRUE(v->Content().Series.front().Fill.isValid());
  EXPECT_FALSE(v->LogBox()->isEnabled());
}

TEST_F(SweepWindow, TwoVariedInputsOnALargeGridOpenAsAHistogramWithTheNominalAndTheSpreadMarked) {
  TSweepChartView* v = Open(QStringLiteral("U2=-11:-9/41 H0=0.245:0.255/21"), QStringLiteral("spread.csv"));
  ASSERT_NE(v, nullptr);
  // 41 values of the slower input are too many curves to tell apart.
  EXPECT_EQ(v->KindBox()->count(), 1);
  EXPECT_EQ(v->KindBox()->currentData().toString(), QStringLiteral("histogram"));
  Screenshot(v, "sweep-histogram.png");
  const TChartContent& c = v->Content();
  // The bars: two points a bin, 2·cbrt(861) = 19.04 rounded up to 20 bins, and the baseline's ends.
  const TSeriesContent& bars = c.Series[0];
  ASSERT_EQ(bars.Points.size(), 42);
  double total = 0;
  for (qsizetype i = 1; i + 1 < bars.Points.size(); i += 2) total += bars.Points[i].y();
  EXPECT_EQ(total, 861);
  // The nominal case: U2 = -10 and H0 = 0.25, the medians, calculated; a dashed line in chart and legend.
  EXPECT_EQ(v->Nominal().Inputs[3], -10);
  EXPECT_EQ(v->Nominal().Inputs[4], 0.25);
  const TSeriesContent& nominal = c.Series.back();
  EXPECT_EQ(nominal.Points[0].x(), v->Nominal().Row.Hr);
  EXPECT_EQ(nominal.Pen.style(), Qt::DashLine);
  EXPECT_TRUE(nominal.Name.startsWith(QStringLiteral("nominal (inputs' medians): 0.1263"))) << nominal.Name.toStdString();
  EXPECT_EQ(c.Legend.back().Style, Qt::DashLine);
  // Mean, P50, P5 and P95 as lines; all of them and the sd listed.
  QStringList names;
  for (const TSeriesContent& s : c.Series) names << s.Name;
  for (const char* name : {"mean", "P50", "P5, P95"}) EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
  ASSERT_EQ(c.Notes.size(), 1);
  for (const char* word : {"mean 0.12", "sd ", "P5 ", "P50 ", "P95 "})
    EXPECT_TRUE(c.Notes[0].contains(QString::fromLatin1(word))) << c.Notes[0].toStdString();
}

TEST_F(SweepWindow, AGridOfTwoInputsOpensAsACurveForEachValueOfTheSlowerOne) {
  // The sweep varies U2 slower than H0 (the inputs' order).
  TSweepChartView* v = Open(QStringLiteral("U2=-20:-10/5 H0=0.2:0.3/20"), QStringLiteral("grid.csv"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->KindBox()->currentData().toString(), QStringLiteral("family"));
  Screenshot(v, "sweep-family.png");
  const TChartContent& c = v->Content();
  ASSERT_EQ(c.Series.size(), 5u);
  ASSERT_EQ(c.Legend.size(), 5u);
  EXPECT_EQ(c.Axes[0].Title, QStringLiteral("H0 (cm)"));
  QSet<QRgb> colours;
  for (const TSeriesContent& s : c.Series) {
    EXPECT_EQ(s.Points.size(), 20);
    EXPECT_NE(s.Pen.color(), QColor(Qt::black));  // black is for axes and texts
    colours.insert(s.Pen.color().rgb());
  }
  EXPECT_EQ(colours.size(), 5);
  EXPECT_EQ(c.Legend[0].Text, QStringLiteral("U2 = -20 cm/s"));
}

TEST_F(SweepWindow, AColumnOverMoreThanTwoDecadesGetsALogAxisThatCanBeTurnedOff) {
  TSweepChartView* v = Open(QStringLiteral("n=0.2:2/10"), QStringLiteral("n.csv"));
  ASSERT_NE(v, nullptr);
  v->ColumnBox()->setCurrentIndex(v->ColumnBox()->findData(QStringLiteral("Pmax")));
  EXPECT_TRUE(v->LogBox()->isChecked());
  EXPECT_TRUE(v->Content().Axes[1].Log);
  EXPECT_EQ(v->View()->chart()->axes()[1]->type(), QAbstractAxis::AxisTypeLogValue);
  v->LogBox()->setChecked(false);
  EXPECT_FALSE(v->Content().Axes[1].Log);
  EXPECT_EQ(v->View()->chart()->axes()[1]->type(), QAbstractAxis::AxisTypeValue);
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
