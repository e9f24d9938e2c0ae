/*
 * Shows one folder's files in a plain single-selection list whose rows TListRowDelegate draws at a
 * fixed height and without indent.
 */
#include "ui/folder_chooser/file_list_box.h"

#include "ui/folder_chooser/folder_listing.h"
#include "ui/folder_chooser/list_row_delegate.h"

namespace rollcoater {

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new TListRowDelegate(RowHeight, 0, this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TFileListBox::Read(const QString& folder) {
  // Set before the listing, so Folder() names this folder even when it yields no rows.
  Current = folder;
  clear();
  addItems(ListFolderFiles(folder));
}

QStringList TFileListBox::Names() const {
  QStringList names;
  for (int row = 0; row < count(); ++row) names << item(row)->text();
  return names;
}

}  // namespace rollcoater
