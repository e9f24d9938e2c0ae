// One application object for the viewer's window tests, and its settings kept
// away from the user's.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "small_file_system.h"

namespace {

class TViewerEnvironment : public testing::Environment {
public:
  void SetUp() override {
    // While the process has one thread: the tests of full disks mount in a namespace of its own.
    rollcoater::small_file_system_detail::OwnMountNamespace();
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
