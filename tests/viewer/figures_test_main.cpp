// One application object for the figures' tests: QtGui's fonts and painting, no widgets.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class TFiguresEnvironment : public testing::Environment {
public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "view_figures_test";
    static char* argv[] = {name, nullptr};
    App = new QGuiApplication(argc, argv);
  }
  void TearDown() override {
    delete App;
    App = nullptr;
  }

private:
  QGuiApplication* App = nullptr;
};

[[maybe_unused]] testing::Environment* const FiguresEnvironment =
    testing::AddGlobalTestEnvironment(new TFiguresEnvironment);

}  // namespace
