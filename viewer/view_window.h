#pragma once
// The viewer's main window: menus, the results page, a status bar; opening
// by dialog, command line and drag and drop; export of the page and tables.
#include <QMainWindow>
#include <QStringList>

#include "viewer/results_set.h"

class QLabel;
class QMenu;

namespace rollcoater {

class TResultsPage;

class TViewWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit TViewWindow(QWidget* parent = nullptr);

  // Opens each file; a file that is not a results file is reported in a
  // message box (or, when `quiet`, only in the status bar).
  void OpenFiles(const QStringList& paths, bool quiet = false);

  TResultsSet& Files() { return set_; }
  TResultsPage* Page() const { return page_; }
  // The status bar's lasting text: what is open, waited for or gone.
  QString StatusText() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void BuildMenus();
  void ChooseAndOpen();
  void FillCloseMenu();
  void FillCsvMenu();
  void ExportPage(const QString& format);
  void ExportCsv(int index);
  void Update();
  QString LastFolder() const;
  void RememberFolder(const QString& path);

  TResultsSet set_;
  TResultsPage* page_;
  QMenu* closeMenu_ = nullptr;
  QMenu* csvMenu_ = nullptr;
  QLabel* status_;
};

// Writes the table of one file as CSV. An empty text on success, else the reason.
QString WriteTableCsv(const TResultsData& r, const QString& path);

}  // namespace rollcoater
