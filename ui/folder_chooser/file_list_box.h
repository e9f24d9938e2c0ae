#pragma once
// FileListBox1: the ordinary files of one folder, by name, without glyphs.
// Selecting or double-clicking a row does nothing else.
#include <QListWidget>
#include <QString>

#include "ui/layout/main_window_layout.h"

namespace rollcoater {

class TFileListBox : public QListWidget {
  Q_OBJECT

public:
  static constexpr int RowHeight = FileRowHeight;

  explicit TFileListBox(QWidget* parent);

  // Empties the list and lists the folder's files anew.
  void Read(const QString& folder);

  // The folder whose files the list shows.
  const QString& Folder() const { return Current; }

  QStringList Names() const;

private:
  QString Current;
};

}  // namespace rollcoater
