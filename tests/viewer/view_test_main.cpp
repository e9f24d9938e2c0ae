// One application object for the viewer's window tests, and its settings kept
// away from the user's.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class TViewerEnvironment : public testing::Environment {
public:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    static int argc = 1;
    static char name[] = "view_test";
    static char* argv[] = {name, nullptr};
    App = new QApplication(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("rollcoater-test"));
    QApplication::setApplicationName(QStringLiteral("rollcoater-view-test"));
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override {
    delete App;
    App = nullptr;
  }

private:
  QApplication* App = nullptr;
};

[[maybe_unused]] testing::Environment* const ViewerEnvironment =
    testing::AddGlobalTestEnvironment(new TViewerEnvironment);

}  // namespace
