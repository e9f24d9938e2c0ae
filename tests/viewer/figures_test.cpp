// A page of figures without widgets: labels clear of every line (checked
// with this test's own geometry), a file and a case with equal inputs
// showing equal numbers, round-off left unmarked, a noisy 16 MiB file drawn
// with a bounded number of points, and the statistics of a histogram.
#include <QImage>
#include <QLineF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/inputs.h"
#include "report/results_reader.h"
#include "test_cases.h"
#include "viewer/chart_painter.h"
#include "viewer/live_case.h"
#include "viewer/page_painter.h"
#include "viewer/sweep_content.h"

namespace rollcoater {
namespace {

TOpenFile FileOf(const TCoaterCase& c, const char* name, QColor colour) {
  TOpenFile f;
  f.Path = QString::fromLatin1(name);
  f.Colour = colour;
  f.Data = std::make_shared<const TResultsData>(ParseResults(LiveResultsFileBytes(c, '.')));
  return f;
}

TOpenFile CaseOf(const TCoaterCase& c) {
  auto g = NewGrid();
  const TLiveResult r = ComputeLiveCase(c, *g);
  TOpenFile f;
  f.Path = QStringLiteral("Case 1");
  f.Colour = QColor(0x33, 0x22, 0x88);
  f.Live = true;
  f.Data = r.Data;
  f.Figures = LiveKeyFigures(r);
  return f;
}

// Four files far apart and a case with the first one's inputs.
std::vector<TOpenFile> FourFilesAndACase() {
  struct TRun {
    const char* name;
    double r1, r2, u1, u2, h0, x2, mu;
    QColor colour;
  } runs[] = {{"default.txt", 10, 5, 50, -10, 0.25, -4, 0.05, QColor(0x00, 0x72, 0xb2)},
              {"slower.txt", 10, 5, 40, -20, 0.2, -3, 0.05, QColor(0xd5, 0x5e, 0x00)},
              {"large-rolls.txt", 20, 20, 80, -5, 0.1, -8, 0.2, QColor(0x00, 0x9e, 0x73)},
              {"thin.txt", 5, 5, 30, -25, 0.4, -2.5, 0.01, QColor(0xcc, 0x79, 0xa7)}};
  std::vector<TOpenFile> entries;
  for (const TRun& r : runs)
    entries.push_back(FileOf(TCoaterCase{r.r1, r.r2, r.u1, r.u2, r.h0, r.x2, r.mu, 1.0, ""}, r.name, r.colour));
  entries.push_back(CaseOf(DefaultCase()));
  return entries;
}

// The segment passes through the inside of the rectangle (its edges not
// counted): an end inside, or a crossing of an edge of the rectangle shrunk a little.
bool CrossesInside(const QLineF& s, const QRectF& r) {
  const QRectF in = r.adjusted(0.5, 0.5, -0.5, -0.5);
  if (in.isEmpty()) return false;
  if (in.contains(s.p1()) || in.contains(s.p2())) return true;
  const QLineF edges[] = {{in.topLeft(), in.topRight()},
                          {in.topRight(), in.bottomRight()},
                          {in.bottomRight(), in.bottomLeft()},
                          {in.bottomLeft(), in.topLeft()}};
  for (const QLineF& e : edges)
    if (s.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
  return false;
}

void ExpectLabelsClear(const TPaintedChart& c) {
  for (std::size_t i = 0; i < c.Labels.size(); ++i) {
    const QRectF& a = c.Labels[i];
    SCOPED_TRACE(c.LabelTexts[static_cast<qsizetype>(i)].toStdString());
    EXPECT_TRUE(c.Plot.contains(a));
    for (std::size_t j = i + 1; j < c.Labels.size(); ++j) EXPECT_FALSE(a.intersects(c.Labels[j])) << "label " << j;
    for (const std::vector<QPointF>& curve : c.Curves)
      for (std::size_t k = 1; k < curve.size(); ++k)
        ASSERT_FALSE(CrossesInside(QLineF(curve[k - 1], curve[k]), a)) << "a curve at " << curve[k].x();
    // No leader through a label, its own included.
    for (const QLineF& l : c.Leaders) EXPECT_FALSE(CrossesInside(l, a));
  }
}

TPageStyle Style(double pt = 8) {
  TPageOptions o;
  o.FontPt = pt;
  return PageStyle(o, 300);
}

// The chart painted into `widthMm` by `heightMm` at 300 dpi.
TPaintedChart Paint(const TChartContent& c, double widthMm, double heightMm, const TPageStyle& s = Style()) {
  const QSizeF size(PageUnitsOfMm(widthMm), PageUnitsOfMm(heightMm));
  QImage image((size * 300 / PageUnitsPerInch).toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.scale(300 / PageUnitsPerInch, 300 / PageUnitsPerInch);
  return PaintChart(p, QRectF(QPointF(), size), c, s);
}

TEST(PageLabels, ClearOfEveryCurveLeaderAndLabelWithAKeyWhereThereIsNoRoom) {
  const std::vector<TOpenFile> entries = FourFilesAndACase();
  for (const double width : {170.0, 83.0, 50.0}) {
    for (const TChartContent& c : {PressureContent(entries, std::nullopt), GapContent(entries)}) {
      SCOPED_TRACE(c.Title.toStdString() + " at " + std::to_string(width) + " mm");
      const TPaintedChart painted = Paint(c, width, width * 0.8);
      if (width == 170) {
        EXPECT_GE(painted.Labels.size(), 3u);
      }
      ExpectLabelsClear(painted);
      // Every mark's text is a label or a line of the key below the plot, its mark numbered.
      for (const TChartMark& m : c.Marks) {
        const bool labelled = painted.LabelTexts.contains(m.Text);
        const bool keyed = std::any_of(painted.Key.begin(), painted.Key.end(),
                                       [&](const QString& k) { return k.endsWith(QStringLiteral("  ") + m.Text); });
        EXPECT_TRUE(labelled || keyed) << m.Text.toStdString();
      }
    }
  }
  // The small page has no room for every text: some go into the key.
  EXPECT_FALSE(Paint(GapContent(entries), 50, 40).Key.isEmpty());
}

TEST(PageLabels, AFileAndACaseWithEqualInputsShowEqualNumbersAndShareOneLabel) {
  const std::vector<TOpenFile> entries = {FileOf(DefaultCase(), "default.txt", QColor(0x00, 0x72, 0xb2)),
                                          CaseOf(DefaultCase())};
  // The file keeps three digits of P: flat over -0.65 ... -0.56; the case's -0.5957 reads -0.6 as the file's does.
  const TFiguresTable t = FiguresTableOf(entries);
  for (const TFiguresTable::TRow& r : t.Rows) {
    const QString name = r.Head.section(QLatin1Char(' '), 0, 0);
    if (InputIndex(name.toStdString()) >= 0 || !QStringList{"X1", "H1", "Qr", "Hr", "Pmax", "xPmax", "Pmin", "xPmin", "F"}.contains(name))
      continue;
    EXPECT_EQ(r.Cells[0], r.Cells[1]) << name.toStdString();
  }
  for (const TChartContent& c : {PressureContent(entries, std::nullopt), GapContent(entries)}) {
    const TPaintedChart painted = Paint(c, 170, 120);
    for (const QString& text : painted.LabelTexts) EXPECT_EQ(painted.LabelTexts.count(text), 1) << text.toStdString();
    EXPECT_EQ(painted.Key.size(), 0);
  }
  EXPECT_TRUE(Paint(PressureContent(entries, std::nullopt), 170, 120).LabelTexts.contains(QStringLiteral("Pmax 28.8 Pa")));
}

TEST(PageLabels, RoundOffExtremesGetNoMark) {
  // The default file's smallest P is -2.91e-7 Pa at the inlet, its largest 28.8 Pa.
  const TChartContent c = PressureContent({FileOf(DefaultCase(), "default.txt", Qt::blue)}, std::nullopt);
  ASSERT_EQ(c.Marks.size(), 1u);
  EXPECT_TRUE(c.Marks[0].Text.startsWith(QStringLiteral("Pmax")));
}

// A results file of `rows` rows whose P and dP/dx are noise, as text.
std::string NoisyFile(std::size_t bytes) {
  const std::string golden = ReadFile(ROLLCOATER_GOLDEN_DEFAULT);
  const std::size_t head = golden.find("\r\n", golden.find(" (cm)", golden.find("[SIMULATION RESULTS]"))) + 2;
  const std::size_t tail = golden.find("\r\n\r\n", head) + 2;
  std::string text = golden.substr(0, head);
  std::mt19937 random(1);
  std::uniform_real_distribution<double> noise(-1, 1);
  char row[200];
  for (int k = 0; text.size() + 200 + (golden.size() - tail) < bytes; ++k) {
    const int n = std::snprintf(row, sizeof row, "%5.2f %9.2E %9.2E %6.3f ", -700 + k * 0.01, 1e3 * noise(random),
                                1e5 * noise(random), 0.25 + std::fabs(-700 + k * 0.01) * 0.01);
    text.append(row, static_cast<std::size_t>(n));
    for (int j = 0; j < TableVelocityColumns; ++j) {
      const int m = std::snprintf(row, sizeof row, " %6.2f", 50 * noise(random));
      text.append(row, static_cast<std::size_t>(m));
    }
    text += " \r\n";
  }
  return text + golden.substr(tail);
}

TEST(BoundedExport, ANoisyFileOf16MiBIsDrawnWithAPointCountOfItsPixels) {
  TOpenFile f;
  f.Path = QStringLiteral("noisy.txt");
  f.Colour = Qt::blue;
  f.Data = std::make_shared<const TResultsData>(ParseResults(NoisyFile(16u << 20)));
  ASSERT_GT(f.Data->Rows(), 140000u);
  const TChartContent pressure = PressureContent({f}, std::nullopt);
  const TPaintedChart painted = Paint(pressure, 170, 120);
  // At most four points for each of the plot's device pixel columns, on each of two curves.
  const double columns = painted.Plot.width() * 300 / PageUnitsPerInch;
  EXPECT_LE(static_cast<double>(painted.Points), 2 * 4 * (columns + 1));
  // The whole page as a drawing: a few MB, not the 290 MB of every point.
  QString error;
  const QByteArray pdf = RenderPage(ResultsPageContent({f}, {}, PanelAll), {}, TPageFormat::Pdf, &error);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_LT(pdf.size(), 8 << 20);
  const QByteArray svg = RenderPage(ResultsPageContent({f}, {}, PanelAll), {}, TPageFormat::Svg, &error);
  EXPECT_LT(svg.size(), 8 << 20);
}

TEST(Page, TextIsNeverCutAndTheTableHasEveryColumn) {
  const std::vector<TOpenFile> entries = FourFilesAndACase();
  TPageOptions o;
  o.WidthMm = 100;  // too narrow for the table's five columns in one block
  o.FontPt = 6;
  QString error;
  const QString svg = QString::fromUtf8(RenderPage(ResultsPageContent(entries, {}, PanelAll), o, TPageFormat::Svg, &error));
  ASSERT_TRUE(error.isEmpty());
  EXPECT_FALSE(svg.contains(QChar(0x2026)));  // no "…"
  // Text as text; the flow map's colour field the one picture.
  EXPECT_GT(svg.count(QStringLiteral("<text")), 100);
  EXPECT_EQ(svg.count(QStringLiteral("<image")), 1);
  const QByteArray pdf = RenderPage(ResultsPageContent(entries, {}, PanelAll), o, TPageFormat::Pdf, &error);
  EXPECT_TRUE(pdf.contains("/FontFile2"));
  for (const char* head : {"default.txt", "slower.txt", "large-rolls.txt", "thin.txt", "Case 1", "Tau2max (Pa)"})
    EXPECT_TRUE(svg.contains(QString::fromLatin1(head))) << head;
  // Text below 6 pt is refused.
  o.FontPt = 5.5;
  EXPECT_TRUE(RenderPage(ResultsPageContent(entries, {}, PanelAll), o, TPageFormat::Svg, &error).isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("from 6 to 24 pt")));
}

TEST(Page, OnePanelFillsThePage) {
  const std::vector<TOpenFile> entries = FourFilesAndACase();
  TPageOptions o;
  const TPageLayout one = LayOutPage(ResultsPageContent(entries, {}, PanelPressure), o);
  ASSERT_EQ(one.Charts.size(), 1u);
  EXPECT_NEAR(one.Charts[0].width(), PageUnitsOfMm(170 - 4), 1);
  const TPageLayout all = LayOutPage(ResultsPageContent(entries, {}, PanelAll), o);
  EXPECT_EQ(all.Charts.size(), 3u);
  EXPECT_LT(all.Charts[0].width(), one.Charts[0].width() / 2);
  EXPECT_GT(all.Figures.height(), 0);
  // A stated height is kept.
  o.HeightMm = 100;
  EXPECT_NEAR(LayOutPage(ResultsPageContent(entries, {}, PanelPressure), o).Size.height(), PageUnitsOfMm(100), 1e-6);
}

TEST(SampleStats, MeanSdAndPercentiles) {
  struct TCase {
    std::vector<double> values;
    double mean, sd, p5, p50, p95;
  } cases[] = {
      {{1, 2, 3, 4, 5}, 3, std::sqrt(2.5), 1.2, 3, 4.8},
      {{7}, 7, 0, 7, 7, 7},
      {{1e308, -1e308, NAN}, 0, std::sqrt(2.0) * 1e308, -0.9e308, 0, 0.9e308},
  };
  for (const TCase& c : cases) {
    const TSampleStats s = StatsOf(c.values);
    EXPECT_DOUBLE_EQ(s.Mean, c.mean);
    EXPECT_NEAR(s.Sd, c.sd, std::fabs(c.sd) * 1e-12);
    EXPECT_NEAR(s.P5, c.p5, std::fabs(c.p5) * 1e-12 + 1e-12);
    EXPECT_DOUBLE_EQ(s.P50, c.p50);
    EXPECT_NEAR(s.P95, c.p95, std::fabs(c.p95) * 1e-12 + 1e-12);
  }
  EXPECT_TRUE(SpansDecades({0.17, 6600}));
  EXPECT_FALSE(SpansDecades({1, 99}));
  EXPECT_FALSE(SpansDecades({-1, 1000}));
}

}  // namespace
}  // namespace rollcoater
