/*
 * Shows a folder's path and its subfolders as rows that each carry their full path and depth as
 * item data. Rebuilding the list stores that data, and a double-click or a row query reads it
 * back, so the visible text is never parsed. A double-click only emits a signal; the list changes
 * when it is told to show a folder.
 */
#include "ui/folder_chooser/directory_list_box.h"

#include <QDir>

#include "ui/art/folder_glyphs.h"
#include "ui/folder_chooser/folder_listing.h"
#include "ui/folder_chooser/list_row_delegate.h"

namespace rollcoater {

namespace {

constexpr int FolderRole = Qt::UserRole;

}  // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new TListRowDelegate(RowHeight, IndentPerDepth, this));
  setIconSize(QSize(ChooserGlyphSize, ChooserGlyphSize));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    emit FolderOpened(item->data(FolderRole).toString());
  });
}

void TDirectoryListBox::AddRow(const QString& folder, const QString& text, int depth, bool open) {
  auto* item = new QListWidgetItem(FolderIcon(open), text, this);
  item->setData(FolderRole, folder);
  item->setData(DepthRole, depth);
}

void TDirectoryListBox::ShowFolder(const QString& folder) {
  Current = folder;
  clear();
  // The root, the folders on the path and the current folder: open folders.
  const QStringList path = FolderPath(folder);
  for (qsizetype depth = 0; depth < path.size(); ++depth) {
    // QDir::dirName is empty for the root, so the first row shows its path instead.
    const QString& step = path[depth];
    AddRow(step, depth == 0 ? step : QDir(step).dirName(), int(depth), true);
  }
  // Selects the shown folder, which is the last row only until the subfolders follow.
  setCurrentRow(count() - 1);
  const QDir current(folder);
  for (const QString& name : ListSubfolders(folder))
    AddRow(current.absoluteFilePath(name), name, int(path.size()), false);
}

QString TDirectoryListBox::FolderAt(int row) const {
  // QListWidget::item gives null for a row out of range; the depth query then answers -1, since 0
  // is the root's depth.
  const QListWidgetItem* it = item(row);
  return it != nullptr ? it->data(FolderRole).toString() : QString();
}

int TDirectoryListBox::DepthAt(int row) const {
  const QListWidgetItem* it = item(row);
  return it != nullptr ? it->data(DepthRole).toInt() : -1;
}

}  // namespace rollcoater
