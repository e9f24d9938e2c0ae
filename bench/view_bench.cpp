// Cost of one change of a live case in the viewer: the calculation, the key
// figures, and the whole window drawn again (three charts, the flow map, the
// figures table), on the offscreen platform; and of an export of four files
// as a PDF page without a window (the goal: within 0.5 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>

#include <cstdlib>
#include <memory>

#include "model/inputs.h"
#include "report/number_text.h"
#include "viewer/case_panel.h"
#include "report/results_reader.h"
#include "viewer/live_case.h"
#include "viewer/page_painter.h"
#include "viewer/view_window.h"

namespace {

using namespace rollcoater;

// The calculation and the key figures alone.
void LiveRecompute(benchmark::State& state, TCoaterCase c) {
  auto g = std::make_unique<TSolutionGrid>();
  for (auto _ : state) {
    const TLiveResult r = ComputeLiveCase(c, *g);
    benchmark::DoNotOptimize(LiveKeyFigures(r));
  }
  state.counters["N"] = g->N;
}
BENCHMARK_CAPTURE(LiveRecompute, default_case, DefaultInputs())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LiveRecompute, long_case_R50_X2_m40, [] {
  TCoaterCase c = DefaultInputs();
  c.R1 = c.R2 = 50;
  c.X2 = -40;
  return c;
}())->Unit(benchmark::kMicrosecond);

// A field edit as the user makes it, then the frame: the events it leaves
// (layout, painting of the window) processed. U1 alternates so that every
// iteration is a real change.
// With state.range(0) files open beside the case (the default case and
// others), whose curves stay as they are.
void LiveRecomputeAndRedraw(benchmark::State& state) {
  QTemporaryDir dir;
  QStringList files;
  for (int k = 0; k < state.range(0); ++k) {
    TCoaterCase c = DefaultInputs();
    c.U1 = 50 - 5 * k;
    c.X2 = -4 + 0.5 * k;
    files << dir.filePath(QStringLiteral("case%1.txt").arg(k));
    QFile out(files.back());
    if (!out.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write a results file");
      return;
    }
    out.write(QByteArray::fromStdString(LiveResultsFileBytes(c, '.')));
  }
  TViewWindow window;
  window.resize(1600, 900);
  window.OpenFiles(files);
  window.show();
  TCasePanel* panel = window.AddCase();
  QApplication::processEvents();
  QLineEdit* u1 = panel->Field(2);
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    u1->setText(odd ? QStringLiteral("50.5") : QStringLiteral("50"));
    emit u1->textEdited(u1->text());
    QApplication::processEvents();
  }
  state.counters["N"] = static_cast<double>(panel->Shown().Data->Rows() - 1);
}
BENCHMARK(LiveRecomputeAndRedraw)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// --export page.pdf of four files, as rollcoater-view does it after reading
// them: the page's content built and drawn at 170 mm, 8 pt.
void ExportFourFilesAsPdf(benchmark::State& state) {
  const TCoaterCase cases[] = {{10, 5, 50, -10, 0.25, -4, 0.05, 1.0, ""},
                               {10, 5, 40, -20, 0.2, -3, 0.05, 1.0, ""},
                               {20, 20, 80, -5, 0.1, -8, 0.2, 1.0, ""},
                               {5, 5, 30, -25, 0.4, -2.5, 0.01, 1.0, ""}};
  std::vector<TOpenFile> files;
  for (const TCoaterCase& c : cases) {
    TOpenFile f;
    f.Path = QStringLiteral("case%1.txt").arg(files.size());
    f.Colour = QColor::fromHsv(static_cast<int>(files.size()) * 80, 200, 180);
    f.Data = std::make_shared<const TResultsData>(ParseResults(LiveResultsFileBytes(c, '.')));
    files.push_back(std::move(f));
  }
  qint64 bytes = 0;
  for (auto _ : state) {
    QString error;
    bytes = RenderPage(ResultsPageContent(files, {}, PanelAll), {}, TPageFormat::Pdf, &error).size();
    if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ExportFourFilesAsPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No display needed: the window is drawn offscreen unless told otherwise.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("rollcoater-bench"));
  QApplication::setApplicationName(QStringLiteral("rollcoater-view-bench"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
