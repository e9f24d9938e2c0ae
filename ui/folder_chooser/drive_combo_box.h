#pragma once
// DriveComboBox1: the drive selector, a drop-down list of the drives, each
// with the glyph of its kind. Choosing another drive asks to open it. The
// chosen drive's name stands on the font's baseline as in the lists, so that
// no glyph loses its tail in the selector's low box.
#include <QComboBox>
#include <QList>
#include <QString>

#include "ui/folder_chooser/drives.h"

namespace rollcoater {

class TDriveComboBox : public QComboBox {
  Q_OBJECT

public:
  explicit TDriveComboBox(QWidget* parent);

  void SetDrives(const QList<TDrive>& drives);
  const QList<TDrive>& Drives() const { return DriveList; }

  // Shows a drive as selected without asking to open it.
  void SelectDrive(const QString& root);
  const QString& SelectedDrive() const { return Selected; }

protected:
  void paintEvent(QPaintEvent* event) override;

signals:
  // The user chose a drive other than the selected one; the selection shows
  // the chosen drive until SelectDrive says otherwise.
  void DriveChosen(const QString& root);

private:
  QList<TDrive> DriveList;
  QString Selected;
};

}  // namespace rollcoater
