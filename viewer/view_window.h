#pragma once
// The viewer's main window: menus, the results page, a status bar; opening
// by dialog, command line and drag and drop; export of the page and tables;
// the cases the viewer computes itself, each with its panel in a dock.
#include <QMainWindow>
#include <QStringList>

#include "viewer/export_dialog.h"
#include "viewer/results_set.h"

class QDockWidget;
class QLabel;
class QMenu;
class QTabWidget;

namespace rollcoater {

class TCasePanel;
class TResultsPage;

class TViewWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit TViewWindow(QWidget* parent = nullptr);

  // Opens each file; a file that is not a results file is reported in a
  // message box (or, when `quiet`, only in the status bar).
  void OpenFiles(const QStringList& paths, bool quiet = false);

  // File > New case: a case the viewer computes itself, with its panel.
  TCasePanel* AddCase();
  int CaseCount() const;
  TCasePanel* Case(int index) const;

  // Ctrl+W: the current case when one is open, else the file the flow map shows.
  void CloseCurrent();
  // File > Export... (Ctrl+E): asks what to draw, then writes it.
  void ChooseAndExport();

  TResultsSet& Files() { return set_; }
  QDockWidget* CasesDock() const { return casesDock_; }
  TResultsPage* Page() const { return page_; }
  // The status bar's lasting text: what is open, waited for or gone.
  QString StatusText() const;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The window's shortcuts go before a field's own use of the keys (a line
  // edit's Ctrl+E, "end of line").
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenus();
  void ChooseAndOpen();
  void FillCloseMenu();
  void FillCsvMenu();
  void PlaceDock(bool floating);
  void ExportCsv(int index);
  void Update();
  void CloseCase(int index);
  QString LastFolder() const;
  void RememberFolder(const QString& path);

  TResultsSet set_;
  TResultsPage* page_;
  QMenu* closeMenu_ = nullptr;
  QMenu* csvMenu_ = nullptr;
  QLabel* status_;
  QDockWidget* casesDock_;
  QTabWidget* caseTabs_;
  int casesMade_ = 0;
  bool shownBefore_ = false;
  bool restored_ = false;  // the geometry of the last session was taken
  TExportOptions lastExport_;
};

// Writes the table of one file as CSV. An empty text on success, else the reason.
QString WriteTableCsv(const TResultsData& r, const QString& path);

}  // namespace rollcoater
