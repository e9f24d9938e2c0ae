// The live case in the window: edits recompute the charts and key figures,
// failures show in the panel with the last good curves greyed, stale results
// are dropped, Save writes the program's bytes, Find sets the varied input,
// and inputs are loaded from an open file.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/run_control.h"
#include "report/number_text.h"
#include "test_cases.h"
#include "viewer/case_panel.h"
#include "viewer/results_page.h"
#include "viewer/view_window.h"

namespace rollcoater {
namespace {

class LiveWindow : public testing::Test {
protected:
  void SetUp() override {
    window.resize(1600, 900);
    panel = window.AddCase();
    ASSERT_NE(panel, nullptr);
  }

  // The key figure `name` in the column headed `column` with every digit it
  // carries (what the tooltip and a copy give); empty when there is none.
  QString Figure(const QString& name, const QString& column = QStringLiteral("Case 1")) const {
    QTableWidget* t = window.Page()->Figures();
    for (int c = 0; c < t->columnCount(); ++c) {
      if (t->horizontalHeaderItem(c)->text() != column) continue;
      for (int r = 0; r < t->rowCount(); ++r) {
        const QString head = t->verticalHeaderItem(r)->text();
        if (head == name || head.startsWith(name + QStringLiteral(" (")))
          return t->item(r, c)->data(Qt::UserRole).toString();
      }
    }
    return {};
  }

  // Types `text` into input field `input` as a user does: every key a change.
  void Type(int input, const QString& text) {
    QLineEdit* f = panel->Field(input);
    f->selectAll();
    QTest::keyClicks(f, text);
    ASSERT_EQ(f->text(), text);
  }

  // Waits until the worker thread has answered every request.
  void Settle() { ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->Calculating(); }, 30000)); }

  TViewWindow window;
  TCasePanel* panel = nullptr;
};

TEST_F(LiveWindow, NewCaseStartsAtTheWindowsInitialTexts) {
  QAction* action = window.findChild<QAction*>(QStringLiteral("NewCase"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->shortcut(), QKeySequence(QKeySequence::New));
  const QStringList initial = {"10.0", "5.0", "50.0", "-10.0", "0.25", "-4.0", "0.05", "1.0"};
  for (int i = 0; i < InputCount; ++i) EXPECT_EQ(panel->Field(i)->text(), initial[i]);
  // Each slider says what its input is, in the words of the table of inputs.
  EXPECT_EQ(panel->Slider(InputIndex("R1"))->toolTip(), QStringLiteral("radius of roll 1"));
  EXPECT_EQ(panel->Slider(InputIndex("n"))->toolTip(),
            QStringLiteral("flow behaviour index of a power-law liquid (1: Newtonian), 0.2 to 2; "
                           "when it is not 1, Mu is the consistency K (Pa.s^n)"));
  // The default case, its design quantities at full precision.
  EXPECT_EQ(Figure("Hr"), QString::fromStdString(LiveNumberText(panel->Shown().Data->Hr)));
  EXPECT_EQ(Figure("N"), QStringLiteral("459"));
  for (const char* name : {"Pmax", "xPmax", "Pmin", "xPmin", "F", "Q", "Tau1max", "Tau2max", "X1", "H1", "Qr", "trials"})
    EXPECT_FALSE(Figure(QLatin1String(name)).isEmpty()) << name;
  EXPECT_EQ(window.Page()->PressureView()->chart()->series().size(), 4);

  action->trigger();
  EXPECT_EQ(window.CaseCount(), 2);
  EXPECT_EQ(window.Page()->Figures()->columnCount(), 2);
}

TEST_F(LiveWindow, AFieldEditOrASliderRecomputesEveryChartAndTheKeyFigures) {
  const QString hr = Figure("Hr"), pmax = Figure("Pmax");
  const auto pressure = [&] {
    return qobject_cast<QLineSeries*>(window.Page()->PressureView()->chart()->series().first())->points();
  };
  const QList<QPointF> before = pressure();
  Type(3, QStringLiteral("-20"));
  EXPECT_EQ(panel->Shown().Case.U2, -20.0);
  EXPECT_EQ(Figure("U2"), QStringLiteral("-20"));
  EXPECT_NE(Figure("Hr"), hr);
  EXPECT_NE(Figure("Pmax"), pmax);
  EXPECT_NE(pressure(), before);
  EXPECT_TRUE(panel->Message()->text().isEmpty());
  // The slider followed the field.
  const TSliderRange u2 = LiveSliderRange(3, panel->Inputs());
  EXPECT_EQ(panel->Slider(3)->value(), SliderPosition(-20.0, u2));

  // Dragging a slider writes its value into the field and recomputes.
  QSlider* u1 = panel->Slider(2);
  u1->setValue(140);  // 70 cm/s
  EXPECT_EQ(panel->Field(2)->text(), QStringLiteral("70"));
  EXPECT_EQ(panel->Shown().Case.U1, 70.0);
  EXPECT_EQ(Figure("U1"), QStringLiteral("70"));
}

TEST_F(LiveWindow, AFailingCaseSaysWhyInThePanelAndGreysTheLastGoodCurves) {
  window.show();
  struct Row {
    int input;
    const char* text;
    std::string message;
  } rows[] = {
      {3, "-60", std::string(MsgU1Larger)},
      {2, "fifty", std::string(MsgInputNotProper)},
      {5, "-0.001", std::string(MsgSplitNotFound)},
      {5, "-6", "Invalid floating-point operation"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const QString keep = panel->Field(row.input)->text();
    // Every key is a change: the last good result is the one before the last key.
    const QString text = QString::fromLatin1(row.text);
    Type(row.input, text.chopped(1));
    const QString goodHr = Figure("Hr");
    const std::shared_ptr<const TResultsData> good = panel->Entry().Data;
    ASSERT_NE(good, nullptr);
    QTest::keyClick(panel->Field(row.input), text.back().toLatin1());
    EXPECT_TRUE(panel->Message()->text().startsWith(QString::fromStdString(row.message)))
        << panel->Message()->text().toStdString();
    EXPECT_TRUE(panel->Message()->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The fields of a broken input rule are marked: U1 and U2 for U1 > |U2|.
    if (row.message == MsgU1Larger) {
      for (int i = 0; i < InputCount; ++i)
        EXPECT_EQ(panel->Field(i)->styleSheet().isEmpty(), i != 2 && i != 3) << i;
    }
    // The last good solution stays, greyed, its figures too.
    QChart* chart = window.Page()->PressureView()->chart();
    ASSERT_EQ(chart->series().size(), 4);
    auto* p = qobject_cast<QLineSeries*>(chart->series().first());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pen().color(), QColor(Qt::gray));
    ASSERT_GT(p->count(), 1);
    EXPECT_EQ(p->at(p->count() - 1), QPointF(good->X.back(), good->P.back()));
    EXPECT_EQ(p->name(), QStringLiteral("Case 1 (last good result)"));
    EXPECT_EQ(Figure("Hr"), goodHr);
    EXPECT_EQ(window.Page()->Figures()->item(0, 0)->foreground().color(), QColor(Qt::gray));
    Type(row.input, keep);
    EXPECT_TRUE(panel->Message()->text().isEmpty());
    for (int i = 0; i < InputCount; ++i) EXPECT_TRUE(panel->Field(i)->styleSheet().isEmpty()) << i;
    EXPECT_NE(qobject_cast<QLineSeries*>(window.Page()->PressureView()->chart()->series().first())->pen().color(),
              QColor(Qt::gray));
  }
  // A grid too long is found on the worker thread.
  panel->SetInputs([] {
    TCoaterCase c = DefaultCase();
    c.R1 = c.R2 = 100;
    c.X2 = -80;
    return c;
  }());
  const QString goodHr = Figure("Hr");
  Settle();
  EXPECT_EQ(panel->Message()->text(), QString::fromStdString(std::string(MsgRangeTooLong)));
  EXPECT_EQ(Figure("Hr"), goodHr);
  EXPECT_EQ(panel->Entry().State, TFileState::Failed);
  window.hide();
}

TEST_F(LiveWindow, AStaleResultIsNeverDrawnOverANewerOne) {
  // A slow case on the worker thread, overtaken by a quick one computed at
  // once: the slow answer arrives later and is dropped.
  Type(0, QStringLiteral("50"));
  Type(1, QStringLiteral("50"));
  Type(5, QStringLiteral("-40"));
  EXPECT_TRUE(panel->Calculating());
  Type(5, QStringLiteral("-4"));
  Settle();
  EXPECT_EQ(panel->Shown().Case.X2, -4.0);
  EXPECT_EQ(Figure("X2"), QStringLiteral("-4"));
  EXPECT_EQ(panel->Entry().State, TFileState::Complete);

  // Slow cases alone: the newest input is the one shown.
  for (const char* x2 : {"-40", "-30", "-20"}) Type(5, QLatin1String(x2));
  Settle();
  EXPECT_EQ(panel->Shown().Case.X2, -20.0);
  EXPECT_TRUE(panel->Shown().Complete()) << panel->Shown().Failure;
}

TEST_F(LiveWindow, SaveWritesTheProgramsResultsFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("live.txt"));
  EXPECT_EQ(panel->SaveResultsFile(path), QString());
  EXPECT_EQ(ReadFile(path.toStdString()), ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
  // A case that does not complete writes nothing and says why.
  Type(3, QStringLiteral("-60"));
  const QString refused = dir.filePath(QStringLiteral("refused.txt"));
  EXPECT_EQ(panel->SaveResultsFile(refused), QString::fromStdString(std::string(MsgU1Larger)));
  EXPECT_FALSE(QFile::exists(refused));
}

TEST_F(LiveWindow, FindSetsTheVariedInputToTheValueThatGivesTheTarget) {
  // A known complete run: U2 = -13.7 with the other inputs at their defaults.
  TCoaterCase known = DefaultCase();
  known.U2 = -13.7;
  auto g = NewGrid();
  const TLiveResult run = ComputeLiveCase(known, *g);
  ASSERT_TRUE(run.Complete());
  panel->FindVary()->setCurrentText(QStringLiteral("U2"));
  panel->FindQuantity()->setCurrentText(QStringLiteral("Hr"));
  EXPECT_FALSE(panel->BracketLo()->placeholderText().isEmpty());  // the default bracket is shown
  panel->FindTarget()->setText(QString::fromStdString(LiveNumberText(run.Data->Hr)));
  panel->Find();
  EXPECT_TRUE(panel->Finding());  // on the worker thread: the window goes on
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->Finding(); }, 30000));
  EXPECT_TRUE(panel->FindMessage()->text().contains(QStringLiteral("gives Hr")))
      << panel->FindMessage()->text().toStdString();
  const std::optional<double> u2 = ParseNumber(panel->Field(3)->text().toStdString(), '.');
  ASSERT_TRUE(u2.has_value());
  EXPECT_NEAR(*u2, -13.7, 1e-6);
  EXPECT_EQ(panel->Shown().Case.U2, *u2);
  EXPECT_NEAR(panel->Shown().Data->Hr, run.Data->Hr, 1e-10 * run.Data->Hr);
  // The field shows every digit of it, in the window's own size.
  window.resize(1180, 720);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QLineEdit* field = panel->Field(3);
  EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()) + 12, field->width())
      << field->text().toStdString() << " in " << field->width();

  // A target no U2 in the bracket gives: the reason, and the field stays.
  const QString kept = panel->Field(3)->text();
  panel->FindTarget()->setText(QStringLiteral("5"));
  panel->Find();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->Finding(); }, 30000));
  EXPECT_EQ(panel->FindMessage()->text().left(5), QStringLiteral("No U2"));
  EXPECT_EQ(panel->Field(3)->text(), kept);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // A later change of the inputs clears the search's message.
  Type(2, QStringLiteral("51"));
  EXPECT_TRUE(panel->FindMessage()->text().isEmpty());
}

TEST_F(LiveWindow, TheFlowIndexHasAFieldAndALogarithmicSliderFromPointTwoToTwo) {
  const int n = InputIndex("n");
  const double newtonianPmax = panel->Shown().Summary.Pmax;
  Type(n, QStringLiteral("0.5"));
  EXPECT_EQ(panel->Shown().Case.n, 0.5);
  EXPECT_EQ(panel->Shown().Case.Mu, 0.05);
  EXPECT_EQ(Figure("n"), QStringLiteral("0.5"));
  EXPECT_EQ(panel->Slider(n)->value(), SliderPosition(0.5, LiveSliderRange(n, panel->Inputs())));
  ASSERT_TRUE(panel->Shown().Complete()) << panel->Shown().Failure;
  EXPECT_LT(panel->Shown().Summary.Pmax, 0.9 * newtonianPmax);  // shear-thinning at the same K

  // Out of its range: framed, with the check's message in the panel and the field's tooltip.
  Type(n, QStringLiteral("2.5"));
  const QString outside = QString::fromStdString(std::string(MsgFlowIndexRange));
  EXPECT_EQ(panel->Message()->text(), outside);
  EXPECT_EQ(panel->Field(n)->toolTip(), outside);
  for (int i = 0; i < InputCount; ++i) EXPECT_EQ(panel->Field(i)->styleSheet().isEmpty(), i != n) << i;

  // The slider's ends are the range's ends, and its default is the Newtonian liquid again.
  const struct {
    int position;
    double n;
    const char* text;
  } stops[] = {{0, 0.2, "0.2"},
               {SliderSteps, 2.0, "2"},
               {SliderPosition(1.0, LiveSliderRange(n, panel->Inputs())), 1.0, "1"}};
  for (const auto& stop : stops) {
    panel->Slider(n)->setValue(stop.position);
    EXPECT_EQ(panel->Field(n)->text(), QLatin1String(stop.text));
    EXPECT_EQ(panel->Shown().Case.n, stop.n);
    EXPECT_TRUE(panel->Shown().Complete()) << stop.text << ": " << panel->Shown().Failure;
    EXPECT_TRUE(panel->Field(n)->styleSheet().isEmpty());
  }
  EXPECT_EQ(panel->Shown().Summary.Pmax, newtonianPmax);
}

TEST_F(LiveWindow, FindKeepsAFixedFlowIndexAndCanVaryIt) {
  // A known complete run of a shear-thinning liquid.
  TCoaterCase known = DefaultCase();
  known.U2 = -13.7;
  known.n = 0.5;
  auto g = NewGrid();
  const TLiveResult run = ComputeLiveCase(known, *g);
  ASSERT_TRUE(run.Complete()) << run.Failure;
  const int n = InputIndex("n");
  const auto find = [&](const char* vary, const char* quantity, double target) {
    panel->FindVary()->setCurrentText(QLatin1String(vary));
    panel->FindQuantity()->setCurrentText(QLatin1String(quantity));
    ASSERT_EQ(panel->FindVary()->currentText(), QLatin1String(vary));
    panel->FindTarget()->setText(QString::fromStdString(LiveNumberText(target)));
    panel->Find();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->Finding(); }, 30000));
    EXPECT_TRUE(panel->FindMessage()->text().contains(QStringLiteral("gives ") + QLatin1String(quantity)))
        << panel->FindMessage()->text().toStdString();
  };
  // U2 for Hr with n = 0.5 fixed.
  Type(n, QStringLiteral("0.5"));
  find("U2", "Hr", run.Data->Hr);
  EXPECT_NEAR(panel->Shown().Case.U2, -13.7, 1e-6);
  EXPECT_EQ(panel->Shown().Case.n, 0.5);
  // n for Pmax, from the Newtonian liquid.
  Type(3, QStringLiteral("-13.7"));
  Type(n, QStringLiteral("1"));
  find("n", "Pmax", run.Summary.Pmax);
  const std::optional<double> found = ParseNumber(panel->Field(n)->text().toStdString(), '.');
  ASSERT_TRUE(found.has_value());
  EXPECT_NEAR(*found, 0.5, 1e-6);
  EXPECT_EQ(panel->Shown().Case.n, *found);
}

TEST_F(LiveWindow, LoadInputsTakesThemFromAnOpenFile) {
  window.OpenFiles({QStringLiteral(ROLLCOATER_GOLDEN_DEFAULT)});
  Type(2, QStringLiteral("70"));
  Type(3, QStringLiteral("-20"));
  EXPECT_FALSE(panel->LoadInputsFrom(1));  // no such file
  ASSERT_TRUE(panel->LoadInputsFrom(0));
  const QStringList loaded = {"10", "5", "50", "-10", "0.25", "-4", "0.05", "1"};
  for (int i = 0; i < InputCount; ++i) EXPECT_EQ(panel->Field(i)->text(), loaded[i]);
  // The file beside the case it was computed from: the same Hr, to the file's digits.
  EXPECT_EQ(Figure("Hr", QStringLiteral("default_result.txt")), QStringLiteral("0.12630"));
  EXPECT_EQ(QString::fromStdString(FormatFixed(panel->Shown().Data->Hr, 7, 5, '.')), QStringLiteral("0.12630"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("again.txt"));
  EXPECT_EQ(panel->SaveResultsFile(path), QString());
  EXPECT_EQ(ReadFile(path.toStdString()), ReadFile(ROLLCOATER_GOLDEN_DEFAULT));
}

}  // namespace
}  // namespace rollcoater
