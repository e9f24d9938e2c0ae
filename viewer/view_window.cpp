/*
 * Ties the opened files and the case panels to one results page, with the menus, dialogs and drops
 * that change them. Paths from the open dialog and from drops meet in OpenFiles, which sends sweep
 * tables to their own chart and other files to set_. A change in set_ or in a case, like adding or
 * closing a case, runs Update, which derives the page's cases, the status text and the title
 * afresh. QSettings carries the window geometry and the last folder from one session to the next.
 */
#include "viewer/view_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>

#include <array>
#include <vector>

#include "ui/windows/keyboard_return.h"
#include "ui/windows/screen_centring.h"
#include "viewer/case_panel.h"
#include "viewer/export_dialog.h"
#include "viewer/export_file.h"
#include "viewer/headless.h"
#include "viewer/key_figures.h"
#include "viewer/results_page.h"
#include "viewer/sweep_charts.h"

namespace rollcoater {
namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString FolderKey = QStringLiteral("files/lastFolder");
const QString ResultsFilter =
    QObject::tr("Results files and sweep tables (*.txt *.csv);;Results files (*.txt);;Sweep and tolerance tables (*.csv);;All files (*)");

// The cases' colours: deep ones, apart from the files' and never black,
// which the marks and texts use.
const std::array<QColor, 4> CaseColours = {QColor(0x33, 0x22, 0x88), QColor(0x44, 0xaa, 0x99),
                                           QColor(0xaa, 0x44, 0x99), QColor(0x99, 0x99, 0x33)};

}  // namespace

QString WriteTableCsv(const TResultsData& r, const QString& path) {
  return WriteExportFile(path, QByteArray::fromStdString(TableCsv(r)));
}

// Members are initialised in the order the class declares them: set_ stands before page_, which is
// handed it, and casesDock_ before caseTabs_, whose parent it is. Keep that order in the header.
TViewWindow::TViewWindow(QWidget* parent)
    : QMainWindow(parent),
      page_(new TResultsPage(set_, this)),
      status_(new QLabel(this)),
      casesDock_(new QDockWidget(tr("Cases"), this)),
      caseTabs_(new QTabWidget(casesDock_)) {
  setWindowTitle(tr("Rollcoater Results"));
  setCentralWidget(page_);
  status_->setObjectName(QStringLiteral("FileStatus"));
  statusBar()->addWidget(status_, 1);
  setAcceptDrops(true);
  caseTabs_->setTabsClosable(true);
  connect(caseTabs_, &QTabWidget::tabCloseRequested, this, &TViewWindow::CloseCase);
  casesDock_->setObjectName(QStringLiteral("CasesDock"));
  casesDock_->setWidget(caseTabs_);
  casesDock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  addDockWidget(Qt::LeftDockWidgetArea, casesDock_);
  casesDock_->hide();
  connect(casesDock_, &QDockWidget::topLevelChanged, this, &TViewWindow::PlaceDock);
  BuildMenus();
  // On the application rather than on the window, because Qt sends a key's ShortcutOverride to the
  // widget with the focus, usually a field deep inside a panel.
  qApp->installEventFilter(this);
  connect(&set_, &TResultsSet::Changed, this, &TViewWindow::Update);
  const QByteArray geometry = QSettings().value(GeometryKey).toByteArray();
  // Stays false when nothing was saved or Qt rejects the saved bytes; the default size below and
  // the centring in showEvent then apply.
  restored_ = !geometry.isEmpty() && restoreGeometry(geometry);
  if (!restored_) {
    // Four fifths of a large screen, all of a laptop's, less what the
    // desktop's panels and a title bar take.
    const QSize room = screen() ? screen()->availableGeometry().size() : QSize(1280, 800);
    // With 1920 x 1080 available this gives 1536 x 864; with 1366 x 768 the minimum of 1280 x 800
    // is cut to 1280 x 728, the 40 being left for the title bar.
    resize(std::min(std::max(1280, room.width() * 4 / 5), room.width()),
           std::min(std::max(800, room.height() * 4 / 5), room.height() - 40));
  }
  Update();
}

// Places the window at its first showing only, so that a later show leaves it where the user put
// it. A restored geometry is kept only if the whole frame lies on the screen's available area;
// otherwise, say after a larger monitor is gone, the window is cut to that area and centred.
void TViewWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownBefore_) return;
  shownBefore_ = true;
  if (!restored_ || !screen() || !screen()->availableGeometry().contains(frameGeometry())) {
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    if (room.isValid()) resize(size().boundedTo(room.size()));
    CentreOnScreen(this);
  }
  // With no window manager to do it, a window that is shown does not get the
  // keyboard by itself.
  activateWindow();
}

// A floated Cases panel stands beside the charts' left edge, inside the screen.
void TViewWindow::PlaceDock(bool floating) {
  if (!floating) return;
  const QRect room = screen() ? screen()->availableGeometry() : QRect(QPoint(), size());
  QRect r(QPoint(), casesDock_->size().boundedTo(room.size()));
  // The corner is pushed back inside the screen afterwards. On a screen 1920 wide, a panel 400
  // wide beside a window at x = 1700 would start at 1724 and end at 2123; it is moved to end at
  // 1919 and so starts at 1520. The size was bounded first, so both edges fit.
  r.moveTopLeft(geometry().topLeft() + QPoint(24, 48));
  if (r.right() > room.right()) r.moveRight(room.right());
  if (r.bottom() > room.bottom()) r.moveBottom(room.bottom());
  if (r.left() < room.left()) r.moveLeft(room.left());
  if (r.top() < room.top()) r.moveTop(room.top());
  casesDock_->setGeometry(r);
}

void TViewWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* open = file->addAction(tr("&Open..."), this, &TViewWindow::ChooseAndOpen);
  open->setShortcut(QKeySequence::Open);
  QAction* newCase = file->addAction(tr("&New case"), this, &TViewWindow::AddCase);
  newCase->setShortcut(QKeySequence::New);
  newCase->setObjectName(QStringLiteral("NewCase"));
  closeMenu_ = file->addMenu(tr("&Close file"));
  // Filled each time the menu is about to open, so it lists the files of that moment and needs no
  // upkeep when set_ changes. The CSV menu works the same way.
  connect(closeMenu_, &QMenu::aboutToShow, this, &TViewWindow::FillCloseMenu);
  QAction* close = file->addAction(tr("Close current case or file"), this, &TViewWindow::CloseCurrent);
  close->setShortcut(QKeySequence::Close);
  close->setObjectName(QStringLiteral("CloseCurrent"));
  file->addSeparator();
  QAction* exportFigure = file->addAction(tr("&Export..."), this, &TViewWindow::ChooseAndExport);
  exportFigure->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  exportFigure->setObjectName(QStringLiteral("Export"));
  csvMenu_ = file->addMenu(tr("Export &table as CSV"));
  connect(csvMenu_, &QMenu::aboutToShow, this, &TViewWindow::FillCsvMenu);
  file->addSeparator();
  QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(tr("&About"), this, [this] {
    const TKeyboardReturn back(this);
    QMessageBox::about(this, tr("About Rollcoater Results"),
                       tr("<p><b>Rollcoater Results</b> %1</p>"
                          "<p>Plots the results files of the reverse roll coater calculator: pressure, "
                          "gap, velocity profiles and the flow in the gap.</p>"
                          "<p>Licensed under the GNU General Public License, version 3 or later.</p>")
                           .arg(QApplication::applicationVersion()));
  });
}

QString TViewWindow::LastFolder() const {
  const QString dir = QSettings().value(FolderKey).toString();
  // A remembered folder that has since been deleted or unmounted falls back to the current
  // directory.
  return !dir.isEmpty() && QDir(dir).exists() ? dir : QDir::currentPath();
}

void TViewWindow::RememberFolder(const QString& path) {
  QSettings().setValue(FolderKey, QFileInfo(path).absolutePath());
}

void TViewWindow::ChooseAndOpen() {
  const TKeyboardReturn back(this);
  const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Open results files"), LastFolder(), ResultsFilter);
  if (paths.isEmpty()) return;
  RememberFolder(paths.first());
  OpenFiles(paths);
}

// A refused file does not stop the others: the reasons are gathered and shown together once every
// path has been tried.
void TViewWindow::OpenFiles(const QStringList& paths, bool quiet) {
  QStringList refused;
  for (const QString& p : paths) {
    QString error;
    // The name alone decides which reader gets the file; both calls give true on success and
    // otherwise leave their reason in error.
    if (IsSweepCsvName(p) ? !OpenSweepChart(p, this, &error) : !set_.Open(p, &error)) refused << error;
  }
  if (refused.isEmpty()) return;
  if (quiet) {
    statusBar()->showMessage(refused.join(QStringLiteral("; ")), 10000);
  } else {
    const TKeyboardReturn back(this);
    QMessageBox::warning(this, tr("Not a results file"), refused.join(QStringLiteral("\n\n")));
  }
}

void TViewWindow::FillCloseMenu() {
  closeMenu_->clear();
  const auto& files = set_.Files();
  if (files.empty()) closeMenu_->addAction(tr("(no file open)"))->setEnabled(false);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The action holds the path, not the index, since closing another file before the click would
    // shift the indices; IndexOf finds the place anew.
    const QString path = files[i].Path;
    closeMenu_->addAction(files[i].Name(), this, [this, path] { set_.Close(set_.IndexOf(path)); })
        ->setToolTip(path);
  }
}

void TViewWindow::FillCsvMenu() {
  csvMenu_->clear();
  const auto& files = set_.Files();
  bool any = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Entries without data have no table to write. The disabled placeholder appears only when no
    // file has one, so the menu is not left empty.
    if (!files[i].Data) continue;
    any = true;
    const int index = static_cast<int>(i);
    csvMenu_->addAction(files[i].Name(), this, [this, index] { ExportCsv(index); });
  }
  if (!any) csvMenu_->addAction(tr("(no complete file open)"))->setEnabled(false);
}

void TViewWindow::ChooseAndExport() {
  const TKeyboardReturn back(this);
  TExportOptions start = lastExport_;
  if (start.Path.isEmpty()) start.Path = QDir(LastFolder()).filePath(QStringLiteral("results.png"));
  TExportDialog dialog(start, true, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const TExportOptions o = dialog.Options();
  // Kept before the figure is written, so that after a failed export the dialog opens again with
  // the same choices.
  lastExport_ = o;
  const QString error = ExportFigure(set_, page_, o);
  if (!error.isEmpty()) QMessageBox::warning(this, tr("Export"), error);
  else statusBar()->showMessage(tr("Wrote %1").arg(o.Path), 5000);
}

// Cases go first, whatever has the keyboard. Without one, the file of the flow map is closed, or
// the last in the list when the map's entry is not among the files; with nothing open, nothing
// happens.
void TViewWindow::CloseCurrent() {
  if (CaseCount() > 0) {
    CloseCase(caseTabs_->currentIndex());
    return;
  }
  const int shown = set_.IndexOf(page_->FlowMapEntry());
  if (shown >= 0) set_.Close(shown);
  else if (!set_.Files().empty()) set_.Close(static_cast<int>(set_.Files().size()) - 1);
}

void TViewWindow::ExportCsv(int index) {
  const TOpenFile& f = set_.Files()[static_cast<std::size_t>(index)];
  // The menu was filled earlier, and the file may have lost its data since.
  if (!f.Data) return;
  const TKeyboardReturn back(this);
  const std::shared_ptr<const TResultsData> table = f.Data;  // the file may be read again meanwhile
  // Only the last suffix is replaced: "run.v2.txt" suggests "run.v2.csv". The dialog below runs an
  // event loop in which set_ can change, so f is not used after this line.
  const QString suggested = QDir(LastFolder()).filePath(QFileInfo(f.Path).completeBaseName() + QStringLiteral(".csv"));
  const QString path = QFileDialog::getSaveFileName(this, tr("Export table"), suggested, tr("CSV files (*.csv)"));
  if (path.isEmpty()) return;
  const QString error = WriteTableCsv(*table, path);
  if (!error.isEmpty()) QMessageBox::warning(this, tr("Export"), error);
  else statusBar()->showMessage(tr("Wrote %1").arg(path), 5000);
}

TCasePanel* TViewWindow::AddCase() {
  // Counts the cases made, not those open, so a name is not given twice: with Case 1 closed and
  // Case 2 open, the next is Case 3. The colours repeat after four; the fifth case takes index 4 %
  // 4 = 0 again.
  const int n = ++casesMade_;
  auto* panel = new TCasePanel(set_, tr("Case %1").arg(n),
                               CaseColours[static_cast<std::size_t>(n - 1) % CaseColours.size()]);
  connect(panel, &TCasePanel::Changed, this, &TViewWindow::Update);
  caseTabs_->setCurrentIndex(caseTabs_->addTab(panel, panel->Name()));
  // Read before show(), which would clear it. It is true again after the last case was closed, so
  // the dock then starts narrow once more.
  const bool first = casesDock_->isHidden();
  casesDock_->show();
  // The panel as narrow as it can be at first: the charts need the room more.
  if (first && !casesDock_->isFloating())
    resizeDocks({casesDock_}, {casesDock_->minimumSizeHint().width()}, Qt::Horizontal);
  Update();
  panel->Field(0)->setFocus();
  return panel;
}

int TViewWindow::CaseCount() const { return caseTabs_->count(); }

// Null for an index out of range, because the tab widget then returns null; CloseCase relies on
// this.
TCasePanel* TViewWindow::Case(int index) const { return qobject_cast<TCasePanel*>(caseTabs_->widget(index)); }

void TViewWindow::CloseCase(int index) {
  TCasePanel* panel = Case(index);
  if (!panel) return;
  // removeTab does not delete the page, hence the delete after it. Update must come last, so that
  // it no longer asks this panel for its entry.
  caseTabs_->removeTab(index);
  delete panel;
  if (caseTabs_->count() == 0) casesDock_->hide();
  Update();
}

// Rebuilds everything from the present state, so it may be called at any time and more than once.
// The cases are handed over in tab order and before Refresh, which would otherwise work with the
// old ones. The title names the files only, not the cases.
void TViewWindow::Update() {
  std::vector<TOpenFile> cases;
  for (int i = 0; i < CaseCount(); ++i) cases.push_back(Case(i)->Entry());
  page_->SetCases(std::move(cases));
  page_->Refresh();
  status_->setText(set_.Status());
  QStringList names;
  for (const TOpenFile& f : set_.Files()) names << f.Name();
  setWindowTitle(names.isEmpty() ? tr("Rollcoater Results")
                                 : tr("%1 - Rollcoater Results").arg(names.join(QStringLiteral(", "))));
}

QString TViewWindow::StatusText() const { return status_->text(); }

void TViewWindow::closeEvent(QCloseEvent* event) {
  QSettings().setValue(GeometryKey, saveGeometry());
  QMainWindow::closeEvent(event);
}

bool TViewWindow::eventFilter(QObject* watched, QEvent* event) {
  // Qt asks the focused widget by this event whether it wants a key before the shortcuts are
  // tried; a field that accepts it keeps the key.
  if (event->type() != QEvent::ShortcutOverride) return QMainWindow::eventFilter(watched, event);
  auto* w = qobject_cast<QWidget*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Keys without Ctrl stay with the field, as do those typed in another window: a dialog, or the
  // Cases panel while it floats, which is then a window of its own.
  if (!w || w->window() != this || !(key->modifiers() & Qt::ControlModifier)) return false;
  const QKeySequence pressed(key->keyCombination());
  for (const QAction* a : menuBar()->findChildren<QAction*>())
    if (a->shortcutContext() == Qt::WindowShortcut && a->isEnabled() && a->shortcut() == pressed) {
      // Ignored and filtered out, the event never reaches the field, so Qt goes on to the menu
      // action. A disabled action does not match above and leaves the key to the field.
      event->ignore();  // not the field's: the shortcut map's
      return true;
    }
  return false;
}

// One local file among the URLs is enough to accept the drag; dropEvent then leaves out the rest,
// such as web links.
void TViewWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      return;
    }
}

void TViewWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  // Done before opening, so the folder is remembered even when the files in it are refused.
  RememberFolder(paths.first());
  OpenFiles(paths);
}

}  // namespace rollcoater
